// The recorders on real windows: posted and sent messages told apart,
// subclassing taken out again, and nested sends recorded in order.
#include "support/headless_desktop.h"
#include "support/msgseq.h"

#include <pm/win.h>

#include <gtest/gtest.h>

namespace {

using msgseq::Expect;
using msgseq::Posted;
using msgseq::Sent;

// Each test drives one object window whose procedure logs into own_, then compares that log, and a
// Recorder's where one is installed, with an expected table. The fixture sets up anchor, queue,
// class and window in that order and takes them down in reverse. own_sequence links the
// plain-function procedure to the current fixture.
constexpr ULONG UM_START = WM_USER + 1;
constexpr ULONG UM_NESTED = WM_USER + 2;

msgseq::Sequence *own_sequence = nullptr;

// Records into own_sequence; UM_START sends UM_NESTED to itself.
MRESULT RecordingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Logged before the nested send, so UM_START stands ahead of the UM_NESTED it causes.
  if (own_sequence) msgseq::Record(*own_sequence, hwnd, msg, mp1, mp2);
  if (msg == UM_START) {
    WinSendMsg(hwnd, UM_NESTED, mp1, mp2);
    return MRFROMLONG(1);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class RecorderTest : public kliv::test::HeadlessDesktopTest {
 protected:
  void SetUp() override {
    HeadlessDesktopTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "msgseq.recording", RecordingProc, 0, 0));
    hwnd_ = WinCreateWindow(HWND_OBJECT, "msgseq.recording", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 1, nullptr,
                            nullptr);
    ASSERT_NE(hwnd_, NULLHANDLE);
    own_sequence = &own_;
  }
  void TearDown() override {
    own_sequence = nullptr;
    WinDestroyWindow(hwnd_);
    HeadlessDesktopTest::TearDown();
  }

  HWND hwnd_ = NULLHANDLE;
  msgseq::Sequence own_{"own procedure"};
};

TEST_F(RecorderTest, TellsPostedFromSentInOwnProcedureAndThroughASubclass) {
  msgseq::Sequence subclass("subclass");
  msgseq::Recorder recorder(hwnd_, subclass);
  ASSERT_TRUE(recorder.Installed());

  WinSendMsg(hwnd_, UM_START, MPFROMLONG(7), MPVOID);
  ASSERT_TRUE(WinPostMsg(hwnd_, UM_START, MPFROMLONG(8), MPVOID));
  EXPECT_EQ(msgseq::Pump(hab), 1);

  const Expect expected[] = {
      {UM_START, Sent | msgseq::Mp1, MPFROMLONG(7)},
      {UM_NESTED, Sent | msgseq::Mp1, MPFROMLONG(7)},
      {UM_START, Posted | msgseq::Mp1, MPFROMLONG(8)},
      {UM_NESTED, Sent | msgseq::Mp1, MPFROMLONG(8)},
  };
  EXPECT_TRUE(msgseq::Matches(subclass, expected));
  EXPECT_TRUE(msgseq::Matches(own_, expected));
}

TEST_F(RecorderTest, RemovesItsSubclassAndRefusesAStaleWindow) {
  msgseq::Sequence subclass("subclass");
  {
    // The recorder lives only in this inner scope, so subclass gets the first send while own_ gets
    // both.
    msgseq::Recorder recorder(hwnd_, subclass);
    WinSendMsg(hwnd_, UM_NESTED, MPVOID, MPVOID);
  }
  WinSendMsg(hwnd_, UM_NESTED, MPVOID, MPVOID);
  EXPECT_TRUE(msgseq::Matches(subclass, {{UM_NESTED, Sent}}));
  EXPECT_TRUE(msgseq::Matches(own_, {{UM_NESTED, Sent}, {UM_NESTED, Sent}}));

  // own_sequence is already set, so this window's creation may log into own_ too; own_ is
  // therefore compared before this point.
  HWND gone = WinCreateWindow(HWND_OBJECT, "msgseq.recording", "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_TOP, 2, nullptr,
                              nullptr);
  ASSERT_TRUE(WinDestroyWindow(gone));
  msgseq::Recorder stale(gone, subclass);
  EXPECT_FALSE(stale.Installed());
}

// A key the child leaves to its default procedure goes on to its owner: the
// owner's entry says it came that way; the child's own and what the owner
// then sends itself do not.
TEST_F(RecorderTest, MarksWhatArrivesThroughTheDefaultProcedure) {
  HWND child = WinCreateWindow(HWND_OBJECT, "msgseq.recording", "", 0, 0, 0, 0, 0, hwnd_, HWND_TOP, 2,
                               nullptr, nullptr);
  ASSERT_NE(child, NULLHANDLE);
  own_.Clear();
  WinSendMsg(child, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('a', 0));
  WinSendMsg(hwnd_, UM_START, MPVOID, MPVOID);
  const Expect expected[] = {
      {WM_CHAR, Sent | msgseq::Window, MPVOID, MPVOID, child},
      {WM_CHAR, Sent | msgseq::Window | msgseq::ViaDefault, MPVOID, MPVOID, hwnd_},
      {UM_START, Sent},
      {UM_NESTED, Sent},
  };
  EXPECT_TRUE(msgseq::Matches(own_, expected));
  for (const msgseq::Received &r : own_.Messages())
    EXPECT_EQ(r.viaDefault, r.msg == WM_CHAR && r.hwnd == hwnd_) << msgseq::MessageName(r.msg);
  WinDestroyWindow(child);
}

TEST_F(RecorderTest, PumpStopsAtQuitWithoutDispatchingIt) {
  WinPostMsg(hwnd_, UM_NESTED, MPVOID, MPVOID);
  WinPostMsg(hwnd_, WM_QUIT, MPVOID, MPVOID);
  WinPostMsg(hwnd_, UM_NESTED, MPVOID, MPVOID);
  bool quit = false;
  EXPECT_EQ(msgseq::Pump(hab, 100, &quit), 1);
  EXPECT_TRUE(quit);
  EXPECT_TRUE(msgseq::Matches(own_, {{UM_NESTED, Posted}}));
}

}  // namespace
