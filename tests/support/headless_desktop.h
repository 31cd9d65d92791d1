// The headless desktop that window-system tests stand on: the display kept
// in memory, a desktop of a known size, no snapshot, and for the calling
// thread an anchor block and a queue.
#pragma once

#include <pm/win.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace kliv::test {

struct Desktop {
  HAB hab = NULLHANDLE;
  HMQ hmq = NULLHANDLE;  // NULLHANDLE when the queue could not be made
};

// screen: the desktop's size, as PM_SCREEN gives it. The size holds from
// the display's first opening in the process on.
inline Desktop StartHeadlessDesktop(const char *screen = "1024x768") {
  ::setenv("PM_DISPLAY", "headless", 1);
  ::setenv("PM_SCREEN", screen, 1);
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
