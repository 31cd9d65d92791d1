// The version, copyright and licence lines that kliv --version and
// kvc --version print.
#pragma once

#include <cstdio>

#ifndef KLIV_VERSION
#define KLIV_VERSION "unknown"
#endif

inline constexpr const char *KLIV_COPYRIGHT = "Copyright (c) 2026 The KLIV authors";
inline constexpr const char *KLIV_LICENCE =
    "Licensed under the MIT licence: free to use, copy, change and pass on; there is NO WARRANTY.";

inline void PrintVersion(std::FILE *out, const char *program) {
  std::fprintf(out, "%s (KLIV) %s\n%s\n%s\n", program, KLIV_VERSION, KLIV_COPYRIGHT, KLIV_LICENCE);
}
