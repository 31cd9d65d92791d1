// Runs a built program of the project as a child process, for tests of the
// command-line tools.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kliv::test {

struct ProgramResult {
  int status;  // the exit status; -1 when the program did not exit by itself
  std::string out;
  std::string err;
};

// Where a program's standard streams come from and go, besides the defaults.
struct ProgramStreams {
  std::string input = "/dev/null";  // the file read as standard input
  std::string output;               // the file written as standard output; empty: dir/stdout
};

// Runs program with args and waits for it; its standard output and error go
// to the files "stdout" and "stderr" in dir and are read back from there.
ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args,
                         const std::filesystem::path &dir, const ProgramStreams &streams = {});

// RunProgram as a user to whom permissions apply: run as root, the program
// runs as nobody, so that a folder of mode 000 cannot be read. Nothing when
// the user cannot be changed. The files it reads and the folders it writes
// must be open to other users.
std::optional<ProgramResult> RunProgramUnprivileged(const std::string &program, const std::vector<std::string> &args,
                                                    const std::filesystem::path &dir);

}  // namespace kliv::test
