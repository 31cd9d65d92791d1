// Writing the content model back in the text form: every string quoted, and
// strings that a quoted operand cannot carry brought as close as it allows.
#pragma once

#include "content/globals.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace kvc {

// The text of a quoted operand that reads back as s, or as near to it as the
// form allows: a line end becomes a blank, runs of blanks become one blank, and
// a double quote directly before a blank is left out (it would close the
// operand). Sets *exact to false when the result reads back differently.
std::string QuotedOperand(std::string_view s, bool *exact);

// Writes every setting that the data files set (SettingsGiven), also one
// equal to its default, then every page and entry. Each string that the form could not carry exactly is
// described in *warnings. Returns false when a write fails.
bool WriteTextForm(std::FILE *out, std::vector<std::string> *warnings);

// The longest line the text reader takes as one line: 1023 bytes with the
// line feed.
inline constexpr std::size_t TEXT_LINE_MAX = 1022;

}  // namespace kvc
