// Static text and push buttons: their pels in the main states, and a button
// pressed by the mouse telling its owner.
#include "dialog_fixture.h"

#include <pm/button.h>
#include <pm/listbox.h>
#include <pm/notebook.h>
#include <pm/static.h>

#include <functional>
#include <utility>
#include <memory>
#include <vector>

namespace dialogtest {
namespace {

class ControlTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A plain parent, so that nothing but the control draws where it stands.
    ASSERT_TRUE(WinRegisterClass(hab, "ControlParent", StandInProc, 0, 8));
    top = WinCreateWindow(HWND_DESKTOP, "ControlParent", "top", WS_VISIBLE, 100, 100, 200, 100, NULLHANDLE, HWND_TOP, 1,
                          nullptr, nullptr);
    ASSERT_NE(top, NULLHANDLE);
  }
  void TearDown() override {
    WinDestroyWindow(top);
    DialogTest::TearDown();
  }
  HWND Make(PCSZ cls, PCSZ text, ULONG style, LONG cx, LONG cy) {
    HWND hwnd = WinCreateWindow(top, cls, text, WS_VISIBLE | style, 0, 0, cx, cy, top, HWND_TOP, 7, nullptr, nullptr);
    msgseq::Pump(hab);
    return hwnd;
  }
  // Pels of the rectangle that have the colour.
  int Count(RECTL r, ULONG rgb) {
    int n = 0;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
      for (LONG x = r.xLeft; x < r.xRight; ++x) n += PelOf(top, x, y) == rgb;
    return n;
  }
  HWND top = NULLHANDLE;
};

ULONG Sys(LONG clr) { return static_cast<ULONG>(WinQuerySysColor(HWND_DESKTOP, clr, 0)); }

TEST_F(ControlTest, StaticTextInItsColoursAligned) {
  HWND text = Make(WC_STATIC, "Hi", SS_TEXT | DT_RIGHT | DT_VCENTER, 100, 30);
  ULONG green = 0x00FF00, blue = 0x0000FF;
  WinSetPresParam(text, PP_BACKGROUNDCOLOR, 4, &green);
  WinSetPresParam(text, PP_FOREGROUNDCOLOR, 4, &blue);
  msgseq::Pump(hab);
  EXPECT_EQ(PelOf(top, 0, 0), green);
  EXPECT_EQ(Count({0, 0, 50, 30}, green), 50 * 30) << "right-aligned text stays on the right";
  EXPECT_LT(Count({50, 0, 100, 30}, green), 50 * 30);
  EXPECT_GT(Count({50, 0, 100, 30}, blue), 0);
  EXPECT_EQ(Count({0, 0, 100, 4}, green), 100 * 4) << "vertically centred";
  // Disabled text loses its colour; the text changes with WinSetWindowText.
  WinEnableWindow(text, FALSE);
  msgseq::Pump(hab);
  EXPECT_EQ(Count({0, 0, 100, 30}, blue), 0);
  WinEnableWindow(text, TRUE);
  WinSetWindowText(text, "");
  msgseq::Pump(hab);
  EXPECT_EQ(Count({0, 0, 100, 30}, blue), 0);
}

TEST_F(ControlTest, WordBreakShowsEveryLine) {
  HWND text = Make(WC_STATIC, "word word word word word word", SS_TEXT | DT_WORDBREAK, 60, 80);
  ULONG blue = 0x0000FF;
  WinSetPresParam(text, PP_FOREGROUNDCOLOR, 4, &blue);
  msgseq::Pump(hab);
  FONTMETRICS fm{};
  HPS hps = WinGetPS(text);
  GpiQueryFontMetrics(hps, sizeof fm, &fm);
  WinReleasePS(hps);
  const LONG line = fm.lMaxBaselineExt;
  ASSERT_GT(line, 0);
  // Lines run down from the top, each in its own band.
  for (LONG band = 0; band < 3; ++band)
    EXPECT_GT(Count({0, 80 - (band + 1) * line, 60, 80 - band * line}, blue), 0) << "line " << band;
}

TEST_F(ControlTest, PushButtonLooks) {
  HWND button = Make(WC_BUTTON, "~Ok", BS_PUSHBUTTON, 60, 24);
  const ULONG border = Sys(SYSCLR_BUTTONDEFAULT), light = Sys(SYSCLR_BUTTONLIGHT), dark = Sys(SYSCLR_BUTTONDARK);
  const ULONG face = Sys(SYSCLR_BUTTONMIDDLE), textColour = Sys(SYSCLR_WINDOWTEXT);
  EXPECT_EQ(PelOf(top, 0, 0), border);
  EXPECT_EQ(PelOf(top, 1, 22), light);
  EXPECT_EQ(PelOf(top, 58, 12), dark);
  const RECTL inner{6, 6, 54, 18};
  const int textPels = 48 * 12 - Count(inner, face);
  EXPECT_GT(textPels, 10);
  (void)textColour;
  // The default button has a border two pels wide.
  WinSendMsg(button, BM_SETDEFAULT, MPFROMLONG(TRUE), MPVOID);
  msgseq::Pump(hab);
  EXPECT_EQ(PelOf(top, 1, 22), border);
  EXPECT_EQ(PelOf(top, 2, 21), light);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(button, WM_QUERYDLGCODE, MPVOID, MPVOID)) & DLGC_DEFAULT);
  // Pressed: the bevel turns round.
  WinSendMsg(button, BM_SETHILITE, MPFROMLONG(TRUE), MPVOID);
  msgseq::Pump(hab);
  EXPECT_EQ(PelOf(top, 2, 21), dark);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID)));
  WinSendMsg(button, BM_SETHILITE, MPFROMLONG(FALSE), MPVOID);
  // Disabled: the text is halftoned with the face colour.
  WinEnableWindow(button, FALSE);
  msgseq::Pump(hab);
  const int halftoned = 48 * 12 - Count(inner, face);
  EXPECT_GT(halftoned, 0);
  EXPECT_LT(halftoned, textPels * 3 / 4);
}

TEST_F(ControlTest, SpaceBarPressTellsTheOwner) {
  HWND button = Make(WC_BUTTON, "b", BS_PUSHBUTTON, 60, 24);
  msgseq::Sequence owner("owner");
  owner.Ignore(WM_PAINT);
  owner.Ignore(WM_CONTROLPOINTER);
  owner.Ignore(WM_TRANSLATEACCEL);
  msgseq::Recorder recorder(top, owner);
  WinSetFocus(HWND_DESKTOP, button);
  msgseq::Pump(hab);
  owner.Clear();
  Key(VK_SPACE, ' ');
  msgseq::Pump(hab);
  EXPECT_TRUE(msgseq::Matches(owner, {{WM_SETFOCUS, msgseq::Optional},
                                      {WM_COMMAND, msgseq::Posted | msgseq::Mp1 | msgseq::Mp2, MPFROMSHORT(7),
                                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}}));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID)));
}

// The commands the owner received, as (id, source, by pointer).
std::vector<std::vector<USHORT>> CommandsOf(const msgseq::Sequence &seq) {
  std::vector<std::vector<USHORT>> commands;
  for (const msgseq::Received &r : seq.Messages())
    if (r.msg == WM_COMMAND) commands.push_back({SHORT1FROMMP(r.mp1), SHORT1FROMMP(r.mp2), SHORT2FROMMP(r.mp2)});
  return commands;
}

TEST_F(ControlTest, MouseReleasedOverTheButtonPressesIt) {
  HWND button = Make(WC_BUTTON, "b", BS_PUSHBUTTON, 60, 24);
  msgseq::Sequence owner("owner");
  msgseq::Recorder recorder(top, owner);
  auto mouse = [this](pm::InputKind kind, LONG x, LONG y) {
    pm::InputEvent e;
    e.kind = kind;
    e.button = 1;
    e.x = x;
    e.y = y;
    pm::HeadlessInject(e);
    msgseq::Pump(hab);
  };
  mouse(pm::InputKind::ButtonDown, 110, 110);
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID)));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), button);
  mouse(pm::InputKind::ButtonUp, 112, 112);
  EXPECT_EQ(CommandsOf(owner), (std::vector<std::vector<USHORT>>{{7, CMDSRC_PUSHBUTTON, TRUE}}));
  // Released away from the button: it comes up without a command.
  owner.Clear();
  mouse(pm::InputKind::ButtonDown, 110, 110);
  mouse(pm::InputKind::MouseMove, 250, 180);
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(button, BM_QUERYHILITE, MPVOID, MPVOID)));
  mouse(pm::InputKind::ButtonUp, 250, 180);
  EXPECT_TRUE(CommandsOf(owner).empty());
  EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
}

}  // namespace
}  // namespace dialogtest

namespace dialogtest {
namespace {

// QWL_USER is the application's on every control, as on its own windows: a
// control keeps its state in words of its own class, goes on working when
// the application stores its pointer there, and leaves that pointer alone
// when it is destroyed.
TEST_F(ControlTest, QwlUserStaysTheApplications) {
  struct Case {
    PCSZ cls;
    ULONG style;
    std::function<bool(HWND)> works;
  } cases[] = {
      {WC_STATIC, SS_TEXT, [](HWND) { return true; }},
      {WC_BUTTON, BS_PUSHBUTTON,
       [](HWND h) {
         WinSendMsg(h, BM_SETHILITE, MPFROMLONG(TRUE), MPVOID);
         return LONGFROMMR(WinSendMsg(h, BM_QUERYHILITE, MPVOID, MPVOID)) == TRUE;
       }},
      {WC_LISTBOX, 0,
       [](HWND h) {
         WinSendMsg(h, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP("one"));
         return LONGFROMMR(WinSendMsg(h, LM_QUERYITEMCOUNT, MPVOID, MPVOID)) == 1;
       }},
      {WC_NOTEBOOK, BKS_SPIRALBIND,
       [](HWND h) {
         WinSendMsg(h, BKM_INSERTPAGE, MPVOID, MPFROM2SHORT(BKA_MAJOR, BKA_LAST));
         return LONGFROMMR(WinSendMsg(h, BKM_QUERYPAGECOUNT, MPVOID, MPFROMSHORT(BKA_END))) == 1;
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cls);
    auto record = std::make_unique<int>(42);
    HWND hwnd = Make(c.cls, "x", c.style, 100, 60);
    ASSERT_NE(hwnd, NULLHANDLE);
    ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, record.get()));
    EXPECT_TRUE(c.works(hwnd));
    msgseq::Pump(hab);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), record.get());
    ASSERT_TRUE(WinDestroyWindow(hwnd));
    EXPECT_EQ(*record, 42);  // still the application's to free
  }
}


// A press on a control takes the focus first; the window that loses it may
// destroy the control there and then. The press then ends quietly: no
// capture is left behind and nothing is touched of the control's record.
HWND victim = NULLHANDLE;

MRESULT DestroysTheVictimOnLosingTheFocus(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_SETFOCUS && !LONGFROMMP(mp2) && victim != NULLHANDLE) WinDestroyWindow(std::exchange(victim, NULLHANDLE));
  return StandInProc(hwnd, msg, mp1, mp2);
}

TEST_F(ControlTest, AControlDestroyedAsItsPressTakesTheFocusLeavesNoCapture) {
  ASSERT_TRUE(WinRegisterClass(hab, "FocusKeeper", DestroysTheVictimOnLosingTheFocus, 0, 8));
  HWND keeper = WinCreateWindow(top, "FocusKeeper", "", WS_VISIBLE, 150, 0, 50, 50, top, HWND_TOP, 8, nullptr, nullptr);
  ASSERT_NE(keeper, NULLHANDLE);
  struct Case {
    PCSZ cls;
    ULONG style;
    bool item;  // a list box item under the press
  } cases[] = {{WC_BUTTON, BS_PUSHBUTTON, false}, {WC_LISTBOX, 0, true}, {WC_NOTEBOOK, BKS_SPIRALBIND, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.cls);
    HWND control = Make(c.cls, "x", c.style, 100, 60);
    ASSERT_NE(control, NULLHANDLE);
    if (c.item) WinSendMsg(control, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP("one"));
    WinSetFocus(HWND_DESKTOP, keeper);
    msgseq::Pump(hab);
    victim = control;
    pm::HeadlessClick(110, 150);
    msgseq::Pump(hab);
    EXPECT_FALSE(WinIsWindow(hab, control));
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    victim = NULLHANDLE;
  }
}

}  // namespace
}  // namespace dialogtest
