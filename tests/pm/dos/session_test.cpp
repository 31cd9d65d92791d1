/*
 * Checks that DosStartSession runs a program detached from its caller and reports failures as
 * return codes. The fixture moves into a scratch work directory, and Start fills in a STARTDATA
 * record and makes the call. The started program is not a child of the test, so its exit cannot be
 * waited for; instead it leaves a file named after itself plus ".out", and the tests wait for
 * that. Several tests also confirm that no child process remains behind.
 */
#include <pm/dos.h>

#include "base/host_environment.h"

#include "support/recorder.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using kliv::test::AwaitRecording;
using kliv::test::kLeakProbeFd;
using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;
using kliv::test::WriteRecorder;

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old = std::filesystem::current_path();
    std::filesystem::create_directories(dir / "work");
    std::filesystem::current_path(dir / "work");
  }
  void TearDown() override { std::filesystem::current_path(old); }

  // Fills in the smallest record the tests need. A Length of 60 is accepted, while
  // RefusesIncompleteRecords shows 16 being turned down. The pid is handed back on failure as
  // well, and is 0 unless the call set it. The casts are there because the record's fields are not
  // const.
  APIRET Start(const std::string &program, const char *inputs, PID *pid = nullptr, char *objectBuffer = nullptr) {
    STARTDATA sd{};
    sd.Length = 60;
    sd.Related = SSF_RELATED_INDEPENDENT;
    sd.InheritOpt = SSF_INHERTOPT_PARENT;
    sd.PgmName = const_cast<PSZ>(program.c_str());
    sd.PgmInputs = reinterpret_cast<PBYTE>(const_cast<char *>(inputs));
    sd.ObjectBuffer = objectBuffer;
    sd.ObjectBuffLen = objectBuffer ? 260 : 0;
    ULONG session = 0;
    PID p = 0;
    APIRET rc = DosStartSession(&sd, &session, &p);
    if (pid != nullptr) *pid = p;
    return rc;
  }

  ScratchDir dir;
  std::filesystem::path old;
  // Both profiles name a file that does not exist, which keeps the machine's own drive mappings
  // out of the tests.
  ScopedEnv user{"PM_USER_INI", dir / "none.ini"};
  ScopedEnv system{"PM_SYSTEM_INI", dir / "none.ini"};
};

TEST_F(SessionTest, ProgramGetsItsArgumentsDirectoryAndOwnSession) {
  std::string prog = dir / "bin/Record";
  WriteRecorder(prog);
  int leak = ::open("/dev/null", O_RDONLY);  // deliberately inheritable
  // dup2 leaves close-on-exec off on the new descriptor, so it would reach the program unless the
  // launch closes it. The fixed number lets the recorder look for it.
  ASSERT_EQ(::dup2(leak, kLeakProbeFd), kLeakProbeFd);
  PID pid = 0;
  // The path differs from the file in case and separator. In the inputs, two backslashes before a
  // quote give one backslash and the quote still opens, so a\\"b c" arrives as a\b c. Shell
  // characters are ordinary arguments.
  ASSERT_EQ(Start(dir / "BIN\\record", "one \"two three\" a\\\\\"b c\" ; | $(id) `id` > x", &pid), NO_ERROR);
  ::close(kLeakProbeFd);
  ::close(leak);
  auto rec = AwaitRecording(prog);
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->args, (std::vector<std::string>{"one", "two three", "a\\b c", ";", "|", "$(id)", "`id`", ">", "x"}));
  EXPECT_EQ(rec->cwd, dir / "work");
  EXPECT_EQ(rec->pid, static_cast<long>(pid));
  EXPECT_EQ(rec->session, rec->pid) << "the program leads a session of its own";
  // The recorder's parent must be some other process, which is what frees this one from reaping
  // it.
  EXPECT_NE(rec->ppid, static_cast<long>(::getpid()));
  EXPECT_FALSE(rec->sawLeakProbe);
  EXPECT_FALSE(std::filesystem::exists(dir / "work/x")) << "no shell redirected anything";
}

TEST_F(SessionTest, LeavesNoZombie) {
  std::string prog = dir / "bin/record";
  WriteRecorder(prog);
  PID pid = 0;
  ASSERT_EQ(Start(prog, "", &pid), NO_ERROR);
  ASSERT_TRUE(AwaitRecording(prog));
  // The program is not our child, so nothing of it waits to be reaped here.
  errno = 0;
  // With WNOHANG a running child would give 0 and a dead one its pid. Only -1 with ECHILD means
  // there is no child at all, helpers used for the start included.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(SessionTest, ProgramOutlivesTheLauncher) {
  std::string prog = dir / "bin/late";
  // The half-second delay leaves the launcher time to end before the recording appears.
  WriteRecorder(prog, 0.5);
  pid_t launcher = ::fork();
  ASSERT_GE(launcher, 0);
  // _exit skips destructors and exit handlers in the forked copy; otherwise the child could remove
  // the scratch directory its parent still uses. The exit status carries the result of Start.
  if (launcher == 0) _exit(Start(prog, "still here") == NO_ERROR ? 0 : 1);
  int status = 0;
  ASSERT_EQ(::waitpid(launcher, &status, 0), launcher);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(std::filesystem::exists(prog + ".out")) << "recorded before the launcher ended";
  auto rec = AwaitRecording(prog);
  ASSERT_TRUE(rec) << "the program did not survive its launcher";
  EXPECT_EQ(rec->args, (std::vector<std::string>{"still", "here"}));
}

TEST_F(SessionTest, FailuresComeBackAsReturnCodes) {
  dir.Write("bin/plain.txt", "not a program");
  dir.Write("bin/noexec", "#!/bin/sh\nexit 0\n");  // not executable
  dir.Write("bin/noshebang", "echo hi\n");
  // Made executable so that the missing #! line is the only thing wrong with it.
  std::filesystem::permissions(dir / "bin/noshebang", std::filesystem::perms::owner_all);
  struct Case {
    std::string program;
    APIRET rc;
  } cases[] = {
      {dir / "bin/missing", ERROR_FILE_NOT_FOUND},
      {dir / "nodir/missing", ERROR_FILE_NOT_FOUND},
      {dir / "bin/plain.txt", ERROR_ACCESS_DENIED},
      {dir / "bin/noexec", ERROR_ACCESS_DENIED},
      {dir / "bin/noshebang", ERROR_BAD_EXE_FORMAT},  // never handed to a shell
      {dir / "bin", ERROR_ACCESS_DENIED},
      {"Q:\\unmapped.exe", ERROR_PATH_NOT_FOUND},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.program);
    // Zeroed so that it reads as a string whatever the call writes. It must come back with the
    // name as the caller gave it, drive letter included, not the mapped path.
    char object[260];
    std::memset(object, 0, sizeof object);
    EXPECT_EQ(Start(c.program, "", nullptr, object), c.rc);
    EXPECT_EQ(std::string(object), c.program);
  }
  errno = 0;
  // A failed start must not leave a child behind either.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(SessionTest, RefusesIncompleteRecords) {
  EXPECT_EQ(DosStartSession(nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  // Zeroed, so PgmName is null at first; the last call has a program but too short a Length.
  STARTDATA sd{};
  sd.Length = 60;
  EXPECT_EQ(DosStartSession(&sd, nullptr, nullptr), ERROR_INVALID_PARAMETER);  // no program
  sd.PgmName = const_cast<PSZ>("/bin/true");
  sd.Length = 16;
  EXPECT_EQ(DosStartSession(&sd, nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(SessionTest, GivenEnvironmentReplacesTheInheritedOne) {
  std::string prog = dir / "bin/envrec";
  // The script writes a .tmp file and renames it, so the loop below cannot find a half-written
  // .out.
  dir.Write("bin/envrec", "#!/bin/sh\nprintf '%s' \"$KLIV_A:$KLIV_B:${HOME:-nohome}\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
  std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
  ScopedEnv b("KLIV_B", "inherited");
  // Strings each end in a zero byte and an empty one closes the block: the final \0 ends PATH and
  // the literal's own terminator closes the list. PATH is given so that the script finds mv.
  static const char block[] = "KLIV_A=given\0PATH=/usr/bin:/bin\0";
  STARTDATA sd{};
  sd.Length = 60;
  sd.PgmName = const_cast<PSZ>(prog.c_str());
  sd.Environment = reinterpret_cast<PBYTE>(const_cast<char *>(block));
  ASSERT_EQ(DosStartSession(&sd, nullptr, nullptr), NO_ERROR);
  // Up to 500 waits of 10 ms, about five seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(prog + ".out"); ++i) ::usleep(10000);
  std::ifstream f(prog + ".out");
  std::string got;
  std::getline(f, got);
  EXPECT_EQ(got, "given::nohome");
}

TEST_F(SessionTest, WhatWasSetForTheHostLibrariesIsNotInherited) {
  std::string prog = dir / "bin/envrec";
  // Without a colon, ${NAME-unset} falls back only when the variable does not exist, so an empty
  // value would show as empty.
  dir.Write("bin/envrec", "#!/bin/sh\nprintf '%s' \"${KLIV_HOSTLIB-unset}:${KLIV_USERS-unset}:${KLIV_MINE-unset}\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n");
  std::filesystem::permissions(prog, std::filesystem::perms::owner_all);
  ScopedEnv hostlib("KLIV_HOSTLIB", nullptr);
  ScopedEnv users("KLIV_USERS", "users");
  ScopedEnv mine("KLIV_MINE", "mine");
  pm::SetForHostLibraries("KLIV_HOSTLIB", "program's");
  pm::SetForHostLibraries("KLIV_USERS", "program's");  // the user's stays, and is inherited
  // Inside this process the first value took effect, while the second gave way to the one already
  // there.
  EXPECT_STREQ(std::getenv("KLIV_HOSTLIB"), "program's");
  EXPECT_STREQ(std::getenv("KLIV_USERS"), "users");
  ASSERT_EQ(Start(prog, ""), NO_ERROR);
  for (int i = 0; i < 500 && !std::filesystem::exists(prog + ".out"); ++i) ::usleep(10000);
  std::ifstream f(prog + ".out");
  std::string got;
  std::getline(f, got);
  // Only the variable set for the libraries is gone from the program's environment.
  EXPECT_EQ(got, "unset:users:mine");
}

}  // namespace
