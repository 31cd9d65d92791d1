// PM_TRACE: one line on standard error for each message sent, posted and
// dispatched, naming the window's class and the message, and for each event
// the display's driver hands up; nothing while off.
#include "display/headless/headless.h"
#include "support/trace_capture.h"
#include "window_fixture.h"

#include <string>
#include <vector>

namespace {

using coretest::WindowTest;
using kliv::test::FindLine;
using kliv::test::Joined;
using kliv::test::TraceHex;
using kliv::test::TraceLinesOf;

TEST_F(WindowTest, TheMsgTraceHasALineForEachSendPostAndDispatch) {
  HWND top = Top(0, 0, 50, 50);
  HWND gone = Top(0, 0, 10, 10);
  WinDestroyWindow(gone);
  Settle();
  const std::vector<std::string> lines = TraceLinesOf("msg", [&] {
    WinSendMsg(top, WM_USER + 1, MPFROMLONG(7), MPVOID);
    WinPostMsg(top, WM_USER + 2, MPVOID, MPFROMLONG(0x42));
    msgseq::Pump(hab);
    WinSendMsg(gone, WM_CLOSE, MPVOID, MPVOID);
  });
  const std::string hwnd = TraceHex(top);
  const int sent = FindLine(lines, {"pm:msg:t", "send ", hwnd, "TestWindow", "WM_USER+1", "mp1=00000007"});
  const int posted = FindLine(lines, {"pm:msg:t", "post ", hwnd, "TestWindow", "WM_USER+2", "mp2=00000042"});
  const int dispatched = FindLine(lines, {"pm:msg:t", "dispatch ", hwnd, "TestWindow", "WM_USER+2"});
  EXPECT_GE(sent, 0) << Joined(lines);
  EXPECT_GT(posted, sent) << Joined(lines);
  EXPECT_GT(dispatched, posted) << Joined(lines);
  EXPECT_GT(FindLine(lines, {"send ", TraceHex(gone), "WM_CLOSE", "refused"}), dispatched) << Joined(lines);
  for (const std::string &line : lines) EXPECT_EQ(line.rfind("pm:msg:t", 0), 0u) << line;

  // Off, it writes nothing at all.
  const std::vector<std::string> none = TraceLinesOf("", [&] {
    WinSendMsg(top, WM_USER + 1, MPVOID, MPVOID);
    WinPostMsg(top, WM_USER + 2, MPVOID, MPVOID);
    msgseq::Pump(hab);
  });
  EXPECT_TRUE(none.empty()) << Joined(none);
}

TEST_F(WindowTest, TheDisplayTraceHasALineForEachDriverEvent) {
  HWND top = Top(0, 0, 50, 50);
  WinSetActiveWindow(HWND_DESKTOP, top);
  Settle();
  const std::vector<std::string> lines = TraceLinesOf("display", [&] {
    pm::HeadlessClick(5, 6);
    pm::HeadlessKey(VK_PAGEDOWN);
    msgseq::Pump(hab);
  });
  const std::string vk = "vk=" + TraceHex(VK_PAGEDOWN).substr(4);
  EXPECT_GE(FindLine(lines, {"pm:display:t", "headless event ButtonDown", "at 5,6", "button=1"}), 0)
      << Joined(lines);
  EXPECT_GE(FindLine(lines, {"headless event ButtonUp", "at 5,6"}), 0) << Joined(lines);
  EXPECT_GE(FindLine(lines, {"headless event Key", vk}), 0) << Joined(lines);
  EXPECT_GE(FindLine(lines, {"headless event Key", vk, " up"}), 0) << Joined(lines);
}

TEST(Trace, TheSettingNamesChannelsAndUnknownNamesAreReported) {
  struct Case {
    const char *setting;
    bool msg, listbox, notebook, display;
    bool warns;
  } cases[] = {
      {"", false, false, false, false, false},
      {"msg", true, false, false, false, false},
      {" listbox , notebook ", false, true, true, false, false},
      {"all", true, true, true, true, false},
      {"display,,bogus", false, false, false, true, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.setting);
    ::testing::internal::CaptureStderr();
    pm::SetTraceChannels(c.setting);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pm::TraceOn(pm::TraceChannel::Msg), c.msg);
    EXPECT_EQ(pm::TraceOn(pm::TraceChannel::ListBox), c.listbox);
    EXPECT_EQ(pm::TraceOn(pm::TraceChannel::Notebook), c.notebook);
    EXPECT_EQ(pm::TraceOn(pm::TraceChannel::Display), c.display);
    EXPECT_EQ(said.find("PM_TRACE names no channel bogus") != std::string::npos, c.warns) << said;
  }
  pm::SetTraceChannels("");
}

}  // namespace
