// The headless desktop that window-system tests stand on: the display kept
// in memory, a desktop of a known size, no snapshot, and for the calling
// thread an anchor block and a queue.
#pragma once

#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kliv::test {

struct Desktop {
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;  // NULLHANDLE when the queue could not be made
};

// screen: the desktop's size, as PM_SCREEN gives it; where the tests run at
// a larger scale (PM_SCALE=N), a screen of N times the pels each way, on
// which the same windows have the same room. The size holds from the
// display's first opening in the process on.
inline Desktop StartHeadlessDesktop(const char *screen = "1024x768") {
  ::setenv("PM_DISPLAY", "headless", 1);
  const char *scale = std::getenv("PM_SCALE");
  const int n = scale != nullptr ? std::atoi(scale) : 1;
  int cx = 0, cy = 0;
  if (n > 1 && std::sscanf(screen, "%dx%d", &cx, &cy) == 2) {
    const std::string larger = std::to_string(cx * n) + "x" + std::to_string(cy * n);
    ::setenv("PM_SCREEN", larger.c_str(), 1);
  } else {
    ::setenv("PM_SCREEN", screen, 1);
  }
  ::unsetenv("PM_SNAPSHOT");
  Desktop desktop;
  desktop.hab = WinInitialize(0);
  desktop.hmq = WinCreateMsgQueue(desktop.hab, 0);
  return desktop;
}

// Destroys the queue with the windows still on it and ends the anchor block.
inline void StopHeadlessDesktop(HAB hab, HMQ hmq) {
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}

// A fixture on the headless desktop. A fixture built on it calls its SetUp
// first and its TearDown last; screen may be set before SetUp.
class HeadlessDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const Desktop desktop = StartHeadlessDesktop(screen);
    hab = desktop.hab;
    hmq = desktop.hmq;
    ASSERT_NE(hmq, NULLHANDLE);
  }
  void TearDown() override { StopHeadlessDesktop(hab, hmq); }

  const char *screen = "1024x768";
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;
};

}  // namespace kliv::test
