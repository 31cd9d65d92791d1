/*
 * Spawns a program with its output sent to two files, waits for it, then reads both files back.
 * Using files instead of pipes means the child cannot block on a full pipe while the parent waits.
 */
#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char **environ;

namespace kliv::test {

namespace {

std::string Slurp(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args,
                         const std::filesystem::path &dir) {
  // posix_spawn wants writable char pointers, so argv points into these copies, which must not
  // change until the call returns.
  std::vector<std::string> copies = args;
  std::string name = program;
  std::vector<char *> argv{name.data()};
  for (std::string &a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "stdout").string();
  const std::string err = (dir / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // The program is taken as a path, without a PATH search, and inherits this process's
  // environment.
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0) << program;
  if (rc != 0) return ProgramResult{-1, "", ""};
  int status = 0;
  // The files are read only after the child has ended, when its output is complete.
  waitpid(pid, &status, 0);
  return ProgramResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace kliv::test
