#include "support/run_program.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The program's name and arguments as exec wants them, alive as long as this is.
class ArgumentVector {
 public:
  ArgumentVector(const std::string &program, const std::vector<std::string> &args) : words_{program} {
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string &w : words_) pointers_.push_back(w.data());
    pointers_.push_back(nullptr);
  }
  char **data() { return pointers_.data(); }

 private:
  std::vector<std::string> words_;
  std::vector<char *> pointers_;
};

}  // namespace

ProgramResult RunProgram(const std::string &program, const std::vector<std::string> &args,
                         const std::filesystem::path &dir, const ProgramStreams &streams) {
  ArgumentVector argv(program, args);
  const std::string out = streams.output.empty() ? (dir / "stdout").string() : streams.output;
  const std::string err = (dir / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0) << program;
  if (rc != 0) return ProgramResult{-1, "", ""};
  int status = 0;
  waitpid(pid, &status, 0);
  return ProgramResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, streams.output.empty() ? Slurp(out) : "",
                       Slurp(err)};
}

std::optional<ProgramResult> RunProgramUnprivileged(const std::string &program, const std::vector<std::string> &args,
                                                    const std::filesystem::path &dir) {
  if (::geteuid() != 0) return RunProgram(program, args, dir);
  constexpr uid_t kNobody = 65534;
  constexpr int kCannotDrop = 125;
  ArgumentVector argv(program, args);
  const std::string out = (dir / "stdout").string();
  const std::string err = (dir / "stderr").string();
  // Opened while still root: the way to the build's folder may be closed to nobody.
  const int exe = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(exe, 0) << program;
  if (exe < 0) return ProgramResult{-1, "", ""};
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || ::dup2(o, 1) < 0 || ::dup2(e, 2) < 0) ::_exit(127);
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCannotDrop);
    ::fexecve(exe, argv.data(), environ);
    ::_exit(127);
  }
  ::close(exe);
  EXPECT_GT(pid, 0);
  if (pid < 0) return ProgramResult{-1, "", ""};
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotDrop) return std::nullopt;
  return ProgramResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace kliv::test
