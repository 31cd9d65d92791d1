// The built program as a user starts it: its answers to --help and --version,
// and a run on the headless display that draws the notebook into a PNG and
// ends with exit code 0, also when the notebook has no pages.
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

const std::string kKliv = std::string(KLIV_BINARY_DIR) + "/bin/kliv";

// Runs kliv with args, its standard output into out; the exit code, or -1.
int RunKliv(const std::vector<std::string> &args, std::string *out = nullptr) {
  kliv::test::ScratchDir tmp;
  std::string outPath = tmp / "out.txt";
  std::vector<std::string> words{kKliv};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, kKliv.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  if (out != nullptr) {
    std::stringstream s;
    s << std::ifstream(outPath).rdbuf();
    *out = s.str();
  }
  return WEXITSTATUS(status);
}

TEST(KlivProgram, HelpAndVersion) {
  std::string out;
  EXPECT_EQ(RunKliv({"--help"}, &out), 0);
  EXPECT_NE(out.find("Usage: kliv [DATAFILE...]"), std::string::npos) << out;
  EXPECT_NE(out.find("Relative names are taken from the directory of the kliv program"), std::string::npos);
  EXPECT_EQ(RunKliv({"--version"}, &out), 0);
  EXPECT_EQ(out.rfind("kliv ", 0), 0u) << out;
}

// The snapshot is taken once everything is painted and ends the program.
TEST(KlivProgram, HeadlessRunDrawsTheNotebookAndEnds) {
  kliv::test::ScratchDir tmp;
  std::string ini = tmp.Write("system.ini", "[PM_ControlPanel]\nLogoDisplayTime=0\n");
  std::string empty = tmp.Write("EMPTY.DAT", "TITLE = \"No pages\"\n");
  kliv::test::ScopedEnv display("PM_DISPLAY", "headless");
  kliv::test::ScopedEnv system("PM_SYSTEM_INI", ini);
  kliv::test::ScopedEnv user("PM_USER_INI", tmp / "user.ini");
  kliv::test::ScopedEnv config("XDG_CONFIG_HOME", tmp / "config");
  for (const std::vector<std::string> &args : {std::vector<std::string>{}, std::vector<std::string>{empty}}) {
    SCOPED_TRACE(args.empty() ? "bundled notebook" : "no pages");
    std::string png = tmp / "shot.png";
    std::filesystem::remove(png);
    kliv::test::ScopedEnv snapshot("PM_SNAPSHOT", png);
    EXPECT_EQ(RunKliv(args), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
}

}  // namespace
