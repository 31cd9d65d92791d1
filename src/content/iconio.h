// Icon records (the serialised form of a pointer inside binary data files)
// and the icon cache keyed by the base name of icon files.
#pragma once

#include <pm/types.h>

#include "content/model.h"

#include <cstdio>
#include <vector>

// The icon of the file sIcon from model's cache, or loaded and cached (may be 0).
HPOINTER GetIcon(ContentModel &model, PCSZ sIcon);
// Lets the files that GetIcon will load for these names (the first name of
// each base name not cached yet; null names are passed over) be decoded
// ahead, in parallel where it pays.
void PrefetchIcons(const ContentModel &model, const std::vector<PCSZ> &names);
// Reads one icon record at the stream's position and creates its pointer.
HPOINTER ReadIcon(HWND hwnd, std::FILE *fPtr);
// Writes the icon record of hIco at the stream's position; returns 1.
ULONG WriteIcon(HPOINTER hIco, std::FILE *fPtr);
