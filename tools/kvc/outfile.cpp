#include "outfile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace kvc {

namespace {

// The temporary file that a termination signal removes; the name is complete
// whenever armed is set.
char pendingName[PATH_MAX];
// volatile sig_atomic_t is the type that the language lets a handler share with the code it
// interrupts.
volatile std::sig_atomic_t armed = 0;

// Only calls that POSIX permits in a handler are used. Restoring the default action and raising
// the signal again lets the parent see that the process died from it.
extern "C" void RemovePendingAndDie(int sig) {
  if (armed != 0) ::unlink(pendingName);
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallHandlers() {
  static const bool installed = [] {
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
      struct sigaction action {};
      action.sa_handler = RemovePendingAndDie;
      sigemptyset(&action.sa_mask);
      struct sigaction old {};
      // A signal the caller ignores stays ignored.
      if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
      ::sigaction(sig, &action, nullptr);
    }
    return true;
  }();
  (void)installed;
}

// A name that does not fit with its NUL is not armed. Otherwise the flag is down during the copy,
// so the handler cannot see half a name.
void Arm(const std::string &temp) {
  if (temp.size() >= sizeof pendingName) return;
  armed = 0;
  std::memcpy(pendingName, temp.c_str(), temp.size() + 1);
  armed = 1;
}

void Disarm() { armed = 0; }

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_ == stdout) {
    stream_ = nullptr;
    return;
  }
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  Disarm();
}

bool OutputFile::Open() {
  if (path_ == "-") {
    stream_ = stdout;
    return true;
  }
  std::string pattern = path_ + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  InstallHandlers();
  // A signal between the file's creation and its arming waits until it is armed.
  sigset_t termination, before;
  sigemptyset(&termination);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&termination, sig);
  ::sigprocmask(SIG_BLOCK, &termination, &before);
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  int error = errno;
  if (fd >= 0) {
    temp_ = name.data();
    Arm(temp_);
  }
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  if (fd < 0) {
    error_ = std::strerror(error);
    return false;
  }
  // mkstemp makes the file private; the result gets the usual mode.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error_ = std::strerror(errno);
    ::close(fd);
    Discard();
    return false;
  }
  return true;
}

void OutputFile::NoteWriteError() {
  // The first reason is kept, as later failures are often only its consequences.
  if (error_.empty() && errno != 0) error_ = std::strerror(errno);
}

bool OutputFile::Commit() {
  if (stream_ == nullptr) return false;
  if (stream_ == stdout) {
    errno = 0;
    const bool ok = std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
    if (!ok && error_.empty()) error_ = errno != 0 ? std::strerror(errno) : "write failed";
    // The caller reports the failure under the output's name.
    std::clearerr(stdout);
    stream_ = nullptr;
    return ok;
  }
  bool ok = std::ferror(stream_) == 0;
  if (!ok && error_.empty()) error_ = "write failed";
  errno = 0;
  if (ok && std::fflush(stream_) != 0) {
    error_ = std::strerror(errno);
    ok = false;
  }
  if (std::fclose(stream_) != 0 && ok) {
    error_ = std::strerror(errno);
    ok = false;
  }
  stream_ = nullptr;
  if (ok && ::rename(temp_.c_str(), path_.c_str()) != 0) {
    error_ = std::strerror(errno);
    ok = false;
  }
  if (ok) {
    temp_.clear();
    Disarm();
  }
  return ok;
}

}  // namespace kvc
