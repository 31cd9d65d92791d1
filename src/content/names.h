// The host's rules for the file names that data files and entries carry: which
// are absolute, where their folder ends and their base name begins. Both
// separators count, and only whole characters: a backslash byte inside a
// double-byte character is no separator.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <string>
#include <string_view>

// A drive letter and colon, or two backslashes (a network name): the shapes
// that are absolute on the platform the data files come from.
BOOL IsDriveOrNetworkName(PCSZ psz);

// Those, or on this host a name from the root ('/').
BOOL IsAbsoluteName(PCSZ psz);

// A '\' or '/' anywhere in the name.
BOOL HasPathSeparator(PCSZ psz);

// The part after the last separator; the whole name when it has none.
PCSZ BaseNameOf(PCSZ name);

// The part up to and with the last separator; empty for a bare name.
std::string DirectoryOf(PCSZ name);

// Copies first followed by second into a buffer of cb bytes; FALSE, leaving
// the buffer empty, when they do not fit.
BOOL JoinName(PSZ pszBuf, std::size_t cb, std::string_view first, PCSZ second);
