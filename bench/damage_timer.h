// Times a program's start on a real X server the way a person sees it: from
// just before it is started to the last sizeable damage event of its largest
// top-level window before the screen stays quiet (every row and icon drawn).
// The program is then ended and its peak resident memory read.
#pragma once

#include "damage_watch.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Holds what TimeUntilSettled learns from one run. That function follows new child windows of the
// root, notes the damage to those that are mapped, and copies the figures of the largest one still
// mapped at the end into this struct. Times are milliseconds from just before the fork; -1 means
// that no such damage was seen.
struct DamageTiming {
  double settledMs = -1;  // last damage of at least kSettleArea pels before the quiet time
  double firstMs = -1;    // first damage of that window
  long maxRssKb = 0;
  int width = 0, height = 0;  // of that window
  bool ok = false;
};

// Starts the program; its process id.
inline pid_t StartProgram(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Ends a program that is still running, by force when it does not end within
// two seconds; its peak resident memory in KiB.
inline long EndProgram(pid_t pid) {
  rusage ru{};
  kill(pid, SIGTERM);
  int status = 0;
  bool reaped = false;
  for (int i = 0; i < 200 && !reaped; ++i) {
    reaped = wait4(pid, &status, WNOHANG, &ru) == pid;
    if (!reaped) usleep(10000);
  }
  if (!reaped) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &ru);
  }
  return ru.ru_maxrss;
}

// Waits until the program's largest window has stayed quiet for quietMs, or
// timeoutMs after start; false when the program ended first.
inline bool WaitUntilSettled(DamageWatch &watch, pid_t pid, double start, int quietMs, int timeoutMs) {
  for (;;) {
    watch.Pump(0);
    const double t = watch.Now();
    if (!watch.Ok() || t - start > timeoutMs) return true;
    if (watch.Largest() != nullptr && t - watch.LastEvent() > quietMs) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    watch.Pump(5);
  }
}

inline DamageTiming TimeUntilSettled(const std::vector<std::string> &args, int quietMs = 600, int timeoutMs = 20000) {
  DamageTiming result;
  DamageWatch watch;
  if (!watch.Ok()) return result;
  const double start = watch.Now();
  const pid_t pid = StartProgram(args);
  const bool exited = !WaitUntilSettled(watch, pid, start, quietMs, timeoutMs);
  if (const DamageWatch::Window *w = watch.Largest()) {
    result.firstMs = w->first < 0 ? -1 : w->first - start;
    result.settledMs = w->last < 0 ? -1 : w->last - start;
    result.width = w->width;
    result.height = w->height;
    result.ok = w->last >= 0 && !exited;
  }
  result.maxRssKb = exited ? 0 : EndProgram(pid);
  return result;
}
