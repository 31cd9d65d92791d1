// The binary data file: a "KV" header followed by tagged, length-prefixed
// records that set the layout, add pages and entries, and embed icons.
#pragma once

#include <pm/types.h>

#include <cstdio>

// Reads the binary data file fPtr (positioned at its first byte) to its end into
// the content model. Leaves the stream open; always returns 0.
ULONG ReadBinaryData(std::FILE *fPtr);
