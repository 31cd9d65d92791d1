// The C runtime's rule for splitting a program's input string into arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm {

// Blanks and tabs separate arguments; a double quote opens or closes a quoted
// part and is removed; 2n backslashes before a quote give n backslashes and the
// quote acts, 2n+1 give n and a literal quote; other backslashes are literal.
// A quoted empty part ("") is an empty argument.
std::vector<std::string> SplitProgramInputs(std::string_view inputs);

}  // namespace pm
