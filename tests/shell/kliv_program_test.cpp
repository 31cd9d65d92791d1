// The built program as a user starts it: its answers to --help and --version,
// and a run on the headless display that draws the notebook into a PNG and
// ends with exit code 0, also when the notebook has no pages.
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

const std::string kKliv = std::string(KLIV_BINARY_DIR) + "/bin/kliv";

// Runs kliv with args, its standard output into out and its error stream into
// err; the exit code, or -1 (also when it has not ended within 30 s: a run
// that waits for a user who is not there).
int RunKliv(const std::vector<std::string> &args, std::string *out = nullptr, std::string *err = nullptr) {
  kliv::test::ScratchDir tmp;
  std::string outPath = tmp / "out.txt";
  std::string errPath = tmp / "err.txt";
  std::vector<std::string> words{kKliv};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, kKliv.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "kliv did not end by itself";
      return -1;
    }
    usleep(2000);
  }
  auto slurp = [](const std::string &path) {
    std::stringstream s;
    s << std::ifstream(path).rdbuf();
    return s.str();
  };
  if (out != nullptr) *out = slurp(outPath);
  if (err != nullptr) *err = slurp(errPath);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(KlivProgram, HelpVersionAndUsageErrors) {
  std::string out, err;
  EXPECT_EQ(RunKliv({"--help"}, &out), 0);
  EXPECT_NE(out.find("Usage: kliv [--help | --version] [--] [DATAFILE...]"), std::string::npos) << out;
  EXPECT_NE(out.find("then in the current directory; one beginning with ./ or ../ only in the"), std::string::npos);
  EXPECT_EQ(RunKliv({"--version"}, &out), 0);
  EXPECT_EQ(out.rfind("kliv ", 0), 0u) << out;
  EXPECT_NE(out.find("\nCopyright (c) 2026 The KLIV authors\n"), std::string::npos) << out;
  EXPECT_NE(out.find("MIT licence"), std::string::npos) << out;
  // No window: the usage error comes before the display is opened.
  kliv::test::ScopedEnv noDisplay("DISPLAY", nullptr);
  kliv::test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
  kliv::test::ScopedEnv display("PM_DISPLAY", "sdl");
  for (const char *option : {"--bogus", "-h", "-"}) {
    SCOPED_TRACE(option);
    EXPECT_EQ(RunKliv({"KLIV.DAT", option}, &out, &err), 2);
    EXPECT_EQ(err, std::string("kliv: unknown option '") + option + "'\nTry 'kliv --help' for more information.\n");
    EXPECT_EQ(out, "");
  }
}

TEST(KlivProgram, WithoutADisplaySaysHowToDrawHeadless) {
  // No display named, and a DISPLAY left over from a session whose X server is gone.
  for (const char *name : {static_cast<const char *>(nullptr), ":987"}) {
    SCOPED_TRACE(name ? name : "unset");
    kliv::test::ScopedEnv noDisplay("DISPLAY", name);
    kliv::test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    kliv::test::ScopedEnv display("PM_DISPLAY", nullptr);
    std::string err;
    EXPECT_EQ(RunKliv({}, nullptr, &err), 1);
    EXPECT_EQ(err.rfind("kliv: no display is reachable", 0), 0u) << err;
    EXPECT_NE(err.find("PM_DISPLAY=headless"), std::string::npos) << err;
    // The program's word alone: not what the host's libraries say on the way.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  }
}

// A snapshot run waits for no one: the start-up dialog that waits for its
// button, or a message box inside it, is drawn and the program ends.
TEST(KlivProgram, ASnapshotRunEndsInADialogOrAMessageBox) {
  kliv::test::ScratchDir tmp;
  kliv::test::ScopedEnv display("PM_DISPLAY", "headless");
  kliv::test::ScopedEnv system("PM_SYSTEM_INI", tmp.Write("system.ini", ""));
  kliv::test::ScopedEnv user("PM_USER_INI", tmp / "user.ini");
  const std::string bad = tmp.Write("bad.dat", "PAGE a b c\n");
  // After "--" a word beginning with '-' is a data file: one that cannot be opened.
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{}, std::vector<std::string>{bad}, std::vector<std::string>{"--", "-missing.dat"}}) {
    SCOPED_TRACE(args.empty() ? "start-up dialog" : args.back());
    std::string png = tmp / "shot.png";
    std::filesystem::remove(png);
    kliv::test::ScopedEnv snapshot("PM_SNAPSHOT", png);
    EXPECT_EQ(RunKliv(args), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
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
  kliv::test::ScopedEnv state("XDG_STATE_HOME", tmp / "state");
  // A desktop without applications: the bundled notebook.
  kliv::test::ScopedEnv dataHome("XDG_DATA_HOME", tmp / "data");
  kliv::test::ScopedEnv dataDirs("XDG_DATA_DIRS", tmp / "data");
  for (const std::vector<std::string> &args : {std::vector<std::string>{}, std::vector<std::string>{empty}}) {
    SCOPED_TRACE(args.empty() ? "bundled notebook" : "no pages");
    std::string png = tmp / "shot.png";
    std::filesystem::remove(png);
    kliv::test::ScopedEnv snapshot("PM_SNAPSHOT", png);
    EXPECT_EQ(RunKliv(args), 0);
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
  }
  // A picture run leaves no window state behind.
  EXPECT_FALSE(std::filesystem::exists(tmp / "state"));
}

// The first run keeps its face matches; the next one answers from them without
// reading the font configuration and draws the very same pels.
TEST(KlivProgram, AWarmStartDrawsAsTheColdOne) {
  kliv::test::ScratchDir tmp;
  kliv::test::ScopedEnv display("PM_DISPLAY", "headless");
  kliv::test::ScopedEnv system("PM_SYSTEM_INI", tmp.Write("system.ini", "[PM_ControlPanel]\nLogoDisplayTime=0\n"));
  kliv::test::ScopedEnv user("PM_USER_INI", tmp / "user.ini");
  kliv::test::ScopedEnv config("XDG_CONFIG_HOME", tmp / "config");
  kliv::test::ScopedEnv cache("XDG_CACHE_HOME", tmp / "cache");
  auto draw = [&](const std::string &png) {
    kliv::test::ScopedEnv snapshot("PM_SNAPSHOT", png);
    EXPECT_EQ(RunKliv({}), 0);
    std::stringstream s;
    s << std::ifstream(png, std::ios::binary).rdbuf();
    return s.str();
  };
  std::string cold = draw(tmp / "cold.png");
  ASSERT_TRUE(std::filesystem::exists(tmp / "cache/pm/font-matches.kliv"));
  std::string warm = draw(tmp / "warm.png");
  EXPECT_GT(cold.size(), 1000u);
  EXPECT_TRUE(cold == warm);
}

}  // namespace
