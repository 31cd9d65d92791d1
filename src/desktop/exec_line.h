// The Exec key of a desktop entry turned into an argument vector, and an
// argument vector into the program and parameters of a notebook entry that
// the launcher splits back into exactly that vector.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// What the field codes %i, %c and %k stand for.
struct ExecFields {
  std::string icon;      // the Icon key; empty: %i gives nothing
  std::string name;      // the localised Name
  std::string location;  // the entry's file
};

// The arguments of an Exec value as it stands in the file (string escapes
// not yet decoded): quoting resolved, the file and URL codes (and the
// deprecated ones) removed, %i %c %k %% expanded. Nothing, with the reason in
// *error, for a value the rules do not allow, that a shell would read
// otherwise (an unquoted ', ` or \), or that holds a NUL byte.
std::optional<std::vector<std::string>> ExecArguments(std::string_view rawExec, const ExecFields &fields,
                                                      std::string *error);

// The program and parameters of a notebook entry.
struct LaunchLine {
  std::string exec;
  std::string parms;
};

// The line whose parameters the launcher splits into argv[1..] and whose
// program it runs as argv[0] (found along PATH when it has no folder), and
// that the text form carries unchanged. Nothing, with the reason in *error,
// when no such line exists.
std::optional<LaunchLine> CarryArguments(const std::vector<std::string> &argv, std::string *error);

// `s` in double quotes as the text form reads it back, or nothing when the
// text form would change it (two blanks in a row, a word ending in a quote
// before the end, a line end, a NUL byte).
std::optional<std::string> TextFormString(std::string_view s);

}  // namespace desktop
