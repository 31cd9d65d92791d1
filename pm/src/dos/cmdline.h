// The C runtime's rule for splitting a program's input string into arguments.
#pragma once

#include <pm/host.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Blanks and tabs separate arguments; a double quote opens or closes a quoted
// part and is removed; 2n backslashes before a quote give n backslashes and the
// quote acts, 2n+1 give n and a literal quote; other backslashes are literal.
// A quoted empty part ("") is an empty argument. A lead byte of leadBytes and
// the byte after it are one character: a trail byte that happens to be a
// backslash, a quote or a blank is just part of the argument.
// The public form (<pm/host.h>) takes the lead bytes of the process code page.
std::vector<std::string> SplitProgramInputs(std::string_view inputs, const std::array<bool, 256> &leadBytes);

}  // namespace pm
