// The notebook opens as it was left: size, page and selection come back at the
// next start; a broken state file gives the data file's own layout and no box.
#include "support/app_fixture.h"

#include "display/headless/headless.h"
#include "notebook/notebook.h"
#include "notebook/page.h"

#include <pm/listbox.h>
#include <pm/notebook.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace app_test {
namespace {

std::string ThreePages(const char *width) {
  std::string data = "TITLE = \"Kept\"\nWIDTH = " + std::string(width) + "\nHEIGHT = 50\n";
  for (int p = 1; p <= 3; ++p) {
    data += "PAGE \"Caption " + std::to_string(p) + "\" \"Do\" \"Status\" \"Tab" + std::to_string(p) + "\"\n";
    for (int i = 0; i < 6; ++i)
      data += "ITEM \"/nonexistent/p\" \"\" \"\" \"Entry " + std::to_string(p) + "." + std::to_string(i) + "\"\n";
  }
  return data;
}

class KeptStateTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    LogoTime("0");
    Arguments({});
  }
  void TearDown() override {
    Stop();
    AppTest::TearDown();
  }

  void Start() {
    ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
    hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
    Pump();
    ASSERT_NE(top_page_ptr, nullptr) << "no notebook was read";
  }
  void Stop() {
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    hwndFrame = hwndClient = hwndNB = NULLHANDLE;
    WaitForLoaderThreads(30000);
    ReleaseModel();
  }

  void Pump(int ms = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    QMSG qmsg;
    while (std::chrono::steady_clock::now() < end) {
      if (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (qmsg.msg != WM_QUIT) WinDispatchMsg(hab, &qmsg);
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void Key(USHORT vk, bool ctrl = false, bool alt = false) {
    for (bool up : {false, true}) {
      pm::InputEvent e;
      e.kind = pm::InputKind::Key;
      e.virtualKey = vk;
      e.keyUp = up;
      e.ctrl = ctrl;
      e.alt = alt;
      pm::HeadlessInject(e);
    }
    Pump(20);
  }

  ULONG TopPage() {
    if (hwndNB == NULLHANDLE) return ~0u;
    const ULONG top = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, 0)));
    PAGE_PTR page = static_cast<PAGE_PTR>(PVOIDFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEDATA, MPFROMLONG(top), MPVOID)));
    ULONG n = 0;
    for (PAGE_PTR p = top_page_ptr; p != nullptr && p != page; p = p->next) ++n;
    return n;
  }
  // The list of a page whose dialog is made, else NULLHANDLE.
  HWND ListOf(ULONG page) {
    PAGE_PTR p = top_page_ptr;
    for (; p != nullptr && page > 0; --page) p = p->next;
    return p != nullptr && p->hwnd != NULLHANDLE ? WinWindowFromID(p->hwnd, ID_PAGE_LISTBOX) : NULLHANDLE;
  }
  LONG Selected(ULONG page) {
    HWND list = ListOf(page);
    return list != NULLHANDLE ? LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID)) : -2;
  }
  SWP Frame() {
    SWP swp{};
    WinQueryWindowPos(hwndFrame, &swp);
    return swp;
  }

  kliv::test::ScopedEnv state{"XDG_STATE_HOME", program / "state"};
  HWND hwndFrame = NULLHANDLE, hwndClient = NULLHANDLE, hwndNB = NULLHANDLE;
};

TEST_F(KeptStateTest, SizePageAndEntryComeBackAtTheNextStart) {
  program.Write("KLIV.DAT", ThreePages("60"));
  ASSERT_NO_FATAL_FAILURE(Start());
  const SWP first = Frame();
  // The user sizes the frame, turns to the third page and picks its fourth entry.
  WinSetWindowPos(hwndFrame, NULLHANDLE, 30, 40, 700, 450, SWP_SIZE | SWP_MOVE);
  Key(VK_PAGEDOWN, true);
  Key(VK_PAGEDOWN, true);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  ASSERT_EQ(TopPage(), 2u);
  ASSERT_EQ(Selected(2), 3);
  Key(VK_F4, false, true);
  EXPECT_TRUE(std::filesystem::exists(program / "state/kliv/state.ini"));
  Stop();

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(Frame().cx, 700);
  EXPECT_EQ(Frame().cy, 450);
  EXPECT_EQ(Frame().x, 30);  // a desktop shown whole is the one monitor there is
  EXPECT_EQ(Frame().y, 40);
  EXPECT_EQ(TopPage(), 2u);
  EXPECT_EQ(Selected(2), 3);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), ListOf(2));
  Stop();

  // The data file asks for another size now: it wins; the page still comes back.
  program.Write("KLIV.DAT", ThreePages("70"));
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_NE(Frame().cx, 700);
  EXPECT_NE(Frame().cx, first.cx);
  EXPECT_EQ(TopPage(), 2u);
  EXPECT_TRUE(boxes.empty());
}

// Maximised when it closed, it opens maximised, and restored it takes the
// size it had before.
TEST_F(KeptStateTest, AMaximisedFrameComesBackMaximisedOverItsSize) {
  program.Write("KLIV.DAT", ThreePages("60"));
  ASSERT_NO_FATAL_FAILURE(Start());
  WinSetWindowPos(hwndFrame, NULLHANDLE, 30, 40, 700, 450, SWP_SIZE | SWP_MOVE);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE);
  ASSERT_EQ(Frame().cx, 1024);
  Key(VK_F4, false, true);
  Stop();

  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_NE(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MAXIMIZED, 0u);
  EXPECT_EQ(Frame().cx, 1024);
  EXPECT_EQ(Frame().cy, 768);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
  EXPECT_EQ(WinQueryWindowULong(hwndFrame, QWL_STYLE) & WS_MAXIMIZED, 0u);
  EXPECT_EQ(Frame().x, 30);
  EXPECT_EQ(Frame().cx, 700);
  EXPECT_EQ(Frame().cy, 450);
}

TEST_F(KeptStateTest, ABrokenStateFileGivesTheDataFilesLayoutAndNoBox) {
  program.Write("KLIV.DAT", ThreePages("60"));
  ASSERT_NO_FATAL_FAILURE(Start());
  const SWP fresh = Frame();
  Stop();
  for (const std::string &broken :
       {std::string("[Notebook]\nFile=") + (program / "KLIV.DAT") + "\nFrame=0 0 700 450\nPage=two Tab3\n",
        std::string(70000, '\xff')}) {
    program.Write("state/kliv/state.ini", broken);
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Frame().cx, fresh.cx);
    EXPECT_EQ(Frame().cy, fresh.cy);
    EXPECT_EQ(TopPage(), 0u);
    EXPECT_EQ(Selected(0), 0);
    Stop();
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace app_test
