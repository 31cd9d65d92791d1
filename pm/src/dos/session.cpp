// Sessions are started with a double fork: the intermediate child forks the
// program and exits at once, so the program is adopted by the host's reaper
// and never becomes our zombie. Both children report through a close-on-exec
// pipe: the intermediate sends the program's process id, the program sends the
// error of a failed exec; end of file without an error means the exec worked.
#include <pm/dos.h>

#include "base/host_environment.h"
#include "dos/cmdline.h"
#include "dos/codepage.h"
#include "dos/dos_error.h"
#include "dos/hostpath.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

extern char **environ;

namespace {

// Offsets in the record's original layout that Length is compared with.
constexpr USHORT kLengthThroughInputs = 24;
constexpr USHORT kLengthThroughInherit = 30;
constexpr USHORT kLengthThroughObjectBuffer = 60;

struct Report {
  char kind;  // 'P' program's process id, 'E' exec error, 'F' fork error
  int value;
};

std::atomic<ULONG> lastSessionId{0};

void WriteReport(int fd, char kind, int value) {
  Report r{kind, value};
  while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
  }
}

// In the program's process before exec: only async-signal-safe calls.
[[noreturn]] void ExecProgram(int reportFd, const char *path, char *const argv[], char *const envp[]) {
  ::setsid();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // Only the standard streams are handed on, whatever else is open. The report
  // pipe may have taken a standard stream's number when that stream was closed.
  if (reportFd < 3) {
    int moved = ::fcntl(reportFd, F_DUPFD_CLOEXEC, 3);
    if (moved >= 0) reportFd = moved;
  }
  if (reportFd > 3) ::close_range(3, static_cast<unsigned>(reportFd) - 1, 0);
  ::close_range(static_cast<unsigned>(reportFd) + 1, ~0U, 0);
  ::execve(path, argv, envp);
  WriteReport(reportFd, 'E', errno);
  ::_exit(127);
}

std::vector<std::string> EnvironmentBlock(const char *block) {
  std::vector<std::string> env;
  while (*block != '\0') {
    env.emplace_back(block);
    block += env.back().size() + 1;
  }
  return env;
}

APIRET Spawn(const std::string &path, char *const argv[], char *const envp[], PID *pid) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return pm::ErrorFromErrno(errno);
  pid_t middle = ::fork();
  if (middle < 0) {
    int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return pm::ErrorFromErrno(err);
  }
  if (middle == 0) {
    ::close(fds[0]);
    pid_t program = ::fork();
    if (program == 0) ExecProgram(fds[1], path.c_str(), argv, envp);
    WriteReport(fds[1], program < 0 ? 'F' : 'P', program < 0 ? errno : program);
    ::_exit(0);
  }
  ::close(fds[1]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  APIRET rc = ERROR_GEN_FAILURE;  // nothing reported: the intermediate child died
  Report r;
  for (;;) {
    ssize_t n = ::read(fds[0], &r, sizeof r);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof r)) break;
    if (r.kind == 'P') {
      if (rc == ERROR_GEN_FAILURE) rc = NO_ERROR;
      *pid = static_cast<PID>(r.value);
    } else {
      rc = pm::ErrorFromErrno(r.value);
      if (rc == NO_ERROR) rc = ERROR_GEN_FAILURE;
    }
  }
  ::close(fds[0]);
  return rc;
}

void NameObject(const STARTDATA &sd, const char *name) {
  if (sd.Length < kLengthThroughObjectBuffer || sd.ObjectBuffer == nullptr || sd.ObjectBuffLen == 0) return;
  std::size_t n = std::min<std::size_t>(std::strlen(name), sd.ObjectBuffLen - 1);
  std::memcpy(sd.ObjectBuffer, name, n);
  sd.ObjectBuffer[n] = '\0';
}

}  // namespace

APIRET DosStartSession(PSTARTDATA psd, PULONG pidSession, PID *ppid) {
  if (psd == nullptr || psd->Length < kLengthThroughInputs) return ERROR_INVALID_PARAMETER;
  const STARTDATA &sd = *psd;
  if (sd.PgmName == nullptr || sd.PgmName[0] == '\0') return ERROR_INVALID_PARAMETER;
  std::optional<std::string> path = pm::MapHostPath(sd.PgmName);
  if (!path) {
    NameObject(sd, sd.PgmName);
    return ERROR_PATH_NOT_FOUND;
  }

  // Everything the children need is built before the fork.
  std::vector<std::string> args = pm::SplitProgramInputs(
      sd.PgmInputs != nullptr ? reinterpret_cast<const char *>(sd.PgmInputs) : "", pm::ProcessLeadBytes());
  args.insert(args.begin(), *path);
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> envStrings;
  std::vector<char *> envp;
  char *const *env = environ;
  bool replaced = true;
  if (sd.Length >= kLengthThroughInherit && sd.Environment != nullptr) {
    envStrings = EnvironmentBlock(reinterpret_cast<const char *>(sd.Environment));
  } else if (pm::EnvironmentHasHostAdditions()) {
    // What was set for this program's own host libraries is not the user's.
    envStrings = pm::InheritedEnvironment();
  } else {
    replaced = false;
  }
  if (replaced) {
    for (std::string &e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    env = envp.data();
  }

  PID pid = 0;
  APIRET rc = Spawn(*path, argv.data(), env, &pid);
  if (rc != NO_ERROR) {
    NameObject(sd, sd.PgmName);
    return rc;
  }
  if (ppid != nullptr) *ppid = pid;
  if (pidSession != nullptr) *pidSession = lastSessionId.fetch_add(1, std::memory_order_relaxed) + 1;
  return NO_ERROR;
}
