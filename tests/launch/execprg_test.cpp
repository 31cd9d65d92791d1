#include "launch/execprg.h"

#include <pm/dos.h>

#include "dbcs/dbcs.h"
#include "support/recorder.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

using kliv::test::AwaitRecording;
using kliv::test::Recording;
using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;
using kliv::test::WriteRecorder;
using Args = std::vector<std::string>;

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initdbcs();
    old = std::filesystem::current_path();
    for (const char *d : {"start", "wd", "wd2", "path1", "path2"}) std::filesystem::create_directories(dir / d);
    std::filesystem::current_path(dir / "start");
    // The closing slash matters: names are appended directly, so "bin\Tool" lands in app/bin,
    // while "\bin\tool" gives "app//bin/Tool".
    std::snprintf(StartupDir, sizeof StartupDir, "%s/app/", root.c_str());
    WriteRecorder(dir / "path2/tool");
    WriteRecorder(dir / "path1/RUN.CMD");
    WriteRecorder(dir / "path2/Setup.Cmd");
    WriteRecorder(dir / "path2/X.BAT");
    WriteRecorder(dir / "app/bin/Tool");
    WriteRecorder(dir / "abs/prog");
  }
  void TearDown() override {
    // Runs before the members are destroyed, so the process has left the scratch tree by the time
    // dir goes away.
    std::filesystem::current_path(old);
    StartupDir[0] = '\0';
  }

  // Launches an entry and returns LaunchProgram's result.
  ULONG Launch(const std::string &exec, const std::string &parms, const std::string &workdir = " ") {
    // ITEM_TYPE holds writable pointers, so the arguments are copied into members, which stay
    // valid until the next Launch. The default workdir, one blank, leaves the current directory as
    // it is.
    execBuf = exec;
    parmsBuf = parms;
    workdirBuf = workdir;
    ITEM_TYPE item{};
    item.exec = execBuf.data();
    item.parms = parmsBuf.data();
    item.workdir = workdirBuf.data();
    item.icon = pEmptyString;
    item.desc = pEmptyString;
    return LaunchProgram(&item);
  }

  Recording Recorded(const std::string &rel) {
    auto rec = AwaitRecording(dir / rel);
    // ASSERT_TRUE cannot be used in a function that returns a value. A missing recording is
    // therefore reported here, and the caller goes on with an empty one.
    EXPECT_TRUE(rec) << rel << " was not started";
    return rec.value_or(Recording{});
  }

  // Declared first because root and the environment members below are initialised from it; members
  // are destroyed in reverse, so it also outlives them.
  ScratchDir dir;
  std::string root = dir.path().string();
  std::filesystem::path old;
  std::string execBuf, parmsBuf, workdirBuf;
  ScopedEnv path{"PATH", root + "/path1:" + root + "/path2"};
  // Maps drive K to the scratch root, so "K:\ABS\Prog" reaches abs/prog there.
  ScopedEnv user{"PM_USER_INI", dir.Write("user.ini", "[PM_Drives]\nK=" + root + "\n")};
  ScopedEnv system{"PM_SYSTEM_INI", dir / "none.ini"};
};

TEST_F(LaunchTest, ResolvesProgramNames) {
  struct Case {
    std::string exec;
    std::string started;  // the recorder, relative to the scratch directory
    std::string argv0;
  } cases[] = {
      {"tool", "path2/tool", root + "/path2/tool"},               // bare: searched along PATH
      {"TOOL", "path2/tool", root + "/path2/tool"},               // found without regard to case
      {root + "/abs/prog", "abs/prog", root + "/abs/prog"},       // absolute host name
      {"K:\\ABS\\Prog", "abs/prog", root + "/abs/prog"},          // drive letter: unchanged, then mapped
      {"bin\\Tool", "app/bin/Tool", root + "/app/bin/Tool"},      // relative: behind StartupDir
      {"bin/tool", "app/bin/Tool", root + "/app/bin/Tool"},
      {"\\bin\\tool", "app/bin/Tool", root + "/app//bin/Tool"},   // one leading backslash: two meet
      {"X.BAT", "path2/X.BAT", root + "/path2/X.BAT"},            // not a command file
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.exec);
    std::filesystem::remove(dir / (c.started + ".out"));
    ASSERT_EQ(Launch(c.exec, "a"), 0u);
    Recording rec = Recorded(c.started);
    EXPECT_EQ(rec.args, Args{"a"});
  }
}

TEST_F(LaunchTest, ProgramNotFoundStartsNothing) {
  EXPECT_NE(Launch("nothere.exe", "", root + "/wd"), 0u);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root + "/wd")) << "the directory changes first";
  EXPECT_NE(Launch("\\\\server\\share\\tool.exe", ""), 0u);  // a network name is not searched
  EXPECT_NE(Launch(root + "/abs/missing", ""), 0u);
  EXPECT_NE(Launch("bin\\missing", ""), 0u);
  {
    ScopedEnv noPath("PATH", nullptr);
    EXPECT_NE(Launch("tool", ""), 0u);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "path2/tool.out"));
}

TEST_F(LaunchTest, CommandFilesRunThroughCmdExe) {
  WriteRecorder(dir / "path2/CMD.EXE");
  struct Case {
    std::string exec, parms;
    Args inputs;
  } cases[] = {
      {"RUN.CMD", "-q", {"/C", root + "/path1/RUN.CMD", "-q"}},
      {"RUN.CMD", "", {"/C", root + "/path1/RUN.CMD"}},  // "/C path " with its trailing blank
      {"setup.cmd", "x \"y z\"", {"/C", root + "/path2/Setup.Cmd", "x", "y z"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.exec + " " + c.parms);
    std::filesystem::remove(dir / "path2/CMD.EXE.out");
    ASSERT_EQ(Launch(c.exec, c.parms), 0u);
    EXPECT_EQ(Recorded("path2/CMD.EXE").args, c.inputs);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "path1/RUN.CMD.out")) << "the command file ran by itself";
}

// RUN.CMD is on PATH but the fixture supplies no CMD.EXE. The pause gives a program started by
// mistake time to leave its recording before the check.
TEST_F(LaunchTest, CommandFileWithoutCmdExeFails) {
  EXPECT_EQ(Launch("RUN.CMD", "-q"), ERROR_FILE_NOT_FOUND);
  ::usleep(200000);
  EXPECT_FALSE(std::filesystem::exists(dir / "path1/RUN.CMD.out"));
}

TEST_F(LaunchTest, ResolvesParameters) {
  // The prefix goes in front of the whole parameter string, not each word: "/S C:\X" becomes
  // StartupDir + "/S C:\X" and is split afterwards, so only "/S" carries it.
  const std::string sd = root + "/app/";
  struct Case {
    std::string parms;
    Args args;
  } cases[] = {
      {"", {}},
      {"README.TXT", {"README.TXT"}},
      {"DOC\\GUIDE.INF", {sd + "DOC\\GUIDE.INF"}},
      {"/S C:\\X", {sd + "/S", "C:\\X"}},  // second character not a colon: relative
      {"C:\\X\\Y", {"C:\\X\\Y"}},
      {"\\\\srv\\x", {"\\\\srv\\x"}},
      {"-e /usr/bin/htop", {"-e", "/usr/bin/htop"}},  // a slash alone leaves parameters alone
      {"https://example.org/a?b=c&d=e", {"https://example.org/a?b=c&d=e"}},
      {"\"two words\" plain \"\"", {"two words", "plain", ""}},
      {"; | & > out $(touch pwned) `touch pwned2` 'single'", {";", "|", "&", ">", "out", "$(touch", "pwned)",
                                                              "`touch", "pwned2`", "'single'"}},
      {"line\nbreak", {"line\nbreak"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.parms);
    std::filesystem::remove(dir / "path2/tool.out");
    ASSERT_EQ(Launch("tool", c.parms), 0u);
    EXPECT_EQ(Recorded("path2/tool").args, c.args);
  }
  // The launches keep "start" as current directory, so a shell acting on ">" or "touch" would have
  // created these files there.
  for (const char *f : {"out", "pwned", "pwned2"}) EXPECT_FALSE(std::filesystem::exists(dir.path() / "start" / f)) << f;
}

TEST_F(LaunchTest, WorkingDirectory) {
  ASSERT_EQ(Launch("tool", "", root + "/wd"), 0u);
  EXPECT_EQ(Recorded("path2/tool").cwd, root + "/wd");

  std::filesystem::remove(dir / "path2/tool.out");
  ASSERT_EQ(Launch("tool", "", " " + root + "/wd2"), 0u);  // a leading blank keeps the last one
  EXPECT_EQ(Recorded("path2/tool").cwd, root + "/wd");

  std::filesystem::remove(dir / "path2/tool.out");
  ASSERT_EQ(Launch("tool", "", ""), 0u);  // empty: the change fails and is ignored
  EXPECT_EQ(Recorded("path2/tool").cwd, root + "/wd");

  std::filesystem::remove(dir / "path2/tool.out");
  ASSERT_EQ(Launch("tool", "", "K:\\WD2"), 0u);
  EXPECT_EQ(Recorded("path2/tool").cwd, root + "/wd2");

  // A folder that is named but cannot be entered starts nothing, and the launch fails.
  std::filesystem::remove(dir / "path2/tool.out");
  for (const std::string &missing : {root + "/gone", root + "/user.ini"}) {
    EXPECT_NE(Launch("tool", "", missing), 0u) << missing;
    EXPECT_EQ(std::filesystem::current_path(), dir / "wd2");
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "path2/tool.out"));
}

TEST_F(LaunchTest, OverlongResultsStartNothing) {
  WriteRecorder(dir / "path2/CMD.EXE");
  const std::string longName(1100, 'n');
  // StartupDir and a relative name together one byte too long.
  const std::string fill(1023 - std::strlen(StartupDir), 'r');
  struct Case {
    std::string exec, parms;
  } cases[] = {
      {root + "/" + longName, ""},
      {fill.substr(1) + "\\x", ""},  // StartupDir + name = 1024 characters
      {"tool", "doc\\" + longName},
      {"tool", std::string(1024, 'p')},
      {"RUN.CMD", std::string(1020 - (root + "/path1/RUN.CMD").size(), 'p')},  // "/C", two blanks, zero
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.exec.size());
    EXPECT_EQ(Launch(c.exec, c.parms), ERROR_BUFFER_OVERFLOW);
  }
  // One byte shorter fits.
  EXPECT_EQ(Launch("RUN.CMD", std::string(1019 - (root + "/path1/RUN.CMD").size(), 'p')), 0u);
  Recorded("path2/CMD.EXE");
  EXPECT_FALSE(std::filesystem::exists(dir / "path2/tool.out"));
}

TEST_F(LaunchTest, LeavesNoZombieAndOutlivesTheLauncher) {
  WriteRecorder(dir / "path2/slow", 0.5);
  pid_t launcher = ::fork();
  ASSERT_GE(launcher, 0);
  // The child leaves through _exit, since returning would run the rest of the test and the
  // fixture's teardown a second time in the copied process.
  if (launcher == 0) _exit(Launch("slow", "still here") == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(Recorded("path2/slow").args, (Args{"still", "here"}));

  ASSERT_EQ(Launch("tool", ""), 0u);
  Recorded("path2/tool");
  errno = 0;
  // With WNOHANG, waitpid gives 0 for a running child and a process id for a zombie. Only -1 with
  // ECHILD shows that no child is left, the launcher having been reaped above.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
