// The desktop's notebook follows the desktop while it is shown: an entry
// written appears, one removed goes, and the page and entry the user is at stay.
#include "support/app_fixture.h"

#include "content/datanames.h"
#include "desktop/desktop_cache.h"
#include "display/headless/headless.h"
#include "notebook/find.h"
#include "notebook/notebook.h"
#include "notebook/page.h"
#include "shell/refresh.h"

#include <pm/gpi.h>
#include <pm/listbox.h>
#include <pm/notebook.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace app_test {
namespace {

using kliv::test::ScopedEnv;

std::string Entry(const std::string &name, const char *category) {
  return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=/bin/true\nCategories=" + category + ";\n";
}

std::string DesktopNotebook() { return desktop::CurrentDesktopCache(desktop::DesktopOptions()); }

class RefreshTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    LogoTime("0");
    Arguments({});
    for (int i = 0; i < 5; ++i) program.Write("sys/applications/game" + std::to_string(i) + ".desktop",
                                              Entry("Game " + std::to_string(i), "Game"));
    program.Write("sys/applications/tool.desktop", Entry("Tool", "Utility"));
    SetDesktopNotebookMaker(DesktopNotebook);
  }
  void TearDown() override {
    StopWatchingDesktopNotebook();
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    SetDesktopNotebookMaker(nullptr);
    AppTest::TearDown();
  }

  // Dispatches until done() holds; false after the time given.
  template <typename Done>
  bool PumpUntil(Done done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    QMSG qmsg;
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      if (WinPeekMsg(hab, &qmsg, NULLHANDLE, 0, 0, PM_REMOVE)) {
        if (qmsg.msg != WM_QUIT) WinDispatchMsg(hab, &qmsg);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    return true;
  }

  // The descriptions of the page on top, and its selected entry.
  std::vector<std::string> TopEntries(LONG *selected = nullptr) {
    HWND hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
    const ULONG top = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_TOP, 0)));
    PAGE_PTR page = static_cast<PAGE_PTR>(PVOIDFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEDATA, MPFROMLONG(top), MPVOID)));
    std::vector<std::string> out;
    if (page == nullptr) return out;
    for (ITEM_PTR i = page->items; i != nullptr; i = i->next) out.push_back(i->desc);
    if (selected != nullptr)
      *selected = LONGFROMMR(
          WinSendMsg(WinWindowFromID(page->hwnd, ID_PAGE_LISTBOX), LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), MPVOID));
    return out;
  }

  ScopedEnv home{"HOME", program / "home"};
  ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
  ScopedEnv state{"XDG_STATE_HOME", nullptr};
  ScopedEnv dataHome{"XDG_DATA_HOME", nullptr};
  ScopedEnv dataDirs{"XDG_DATA_DIRS", program / "sys"};
  ScopedEnv desktops{"XDG_CURRENT_DESKTOP", nullptr};
  HWND hwndFrame = NULLHANDLE, hwndClient = NULLHANDLE;
};

TEST_F(RefreshTest, AnEntryWrittenOrRemovedShowsWithinASecondWhereTheUserIs) {
  ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
  WatchDesktopNotebook(hwndClient);
  ASSERT_EQ(TopEntries().size(), 5u);  // the games come first
  HWND list = WinWindowFromID(top_page_ptr->hwnd, ID_PAGE_LISTBOX);
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(3), MPFROMLONG(TRUE));

  // A new game sorts before the selected "Game 3"; the selection follows the entry.
  program.Write("sys/applications/early.desktop", Entry("Game 0a", "Game"));
  LONG selected = -1;
  EXPECT_TRUE(PumpUntil([&] { return TopEntries(&selected).size() == 6; }, std::chrono::milliseconds(1000)));
  EXPECT_EQ(TopEntries()[1], "Game 0a");
  EXPECT_EQ(TopEntries()[static_cast<std::size_t>(selected)], "Game 3");

  // A burst of entries, and one removed: the notebook follows.
  for (int i = 0; i < 200; ++i)
    program.Write("sys/applications/burst/b" + std::to_string(i) + ".desktop", Entry("Burst " + std::to_string(i), "Game"));
  std::filesystem::remove(program / "sys/applications/game0.desktop");
  EXPECT_TRUE(PumpUntil([&] { return TopEntries().size() == 205; }, std::chrono::milliseconds(3000)));
  EXPECT_EQ(TopEntries(&selected)[static_cast<std::size_t>(selected)], "Game 3");
  EXPECT_TRUE(boxes.empty());
}

// Each notebook made has icons of its own; the one replaced takes its icons along.
TEST_F(RefreshTest, TheReplacedNotebookTakesItsIconsAlong) {
  program.Write("sys/icons/hicolor/index.theme",
                "[Icon Theme]\nDirectories=scalable/apps\n[scalable/apps]\nSize=48\nType=Scalable\n");
  program.Write("sys/icons/hicolor/scalable/apps/game.svg",
                "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                "<rect width=\"16\" height=\"16\" fill=\"#ff0000\"/></svg>");
  for (int i = 0; i < 5; ++i)
    program.Write("sys/applications/game" + std::to_string(i) + ".desktop",
                  Entry("Game " + std::to_string(i), "Game") + "Icon=game\n");
  ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
  WatchDesktopNotebook(hwndClient);
  const HPOINTER shown = top_page_ptr->items->hPtr.load();
  ASSERT_NE(shown, DefaultIcon);

  program.Write("sys/applications/early.desktop", Entry("Game 0a", "Game") + "Icon=game\n");
  ASSERT_TRUE(PumpUntil([&] { return TopEntries().size() == 6; }, std::chrono::milliseconds(1000)));
  POINTERINFO info;
  EXPECT_FALSE(WinQueryPointerInfo(shown, &info));
  const HPOINTER now = top_page_ptr->items->hPtr.load();
  EXPECT_NE(now, DefaultIcon);
  EXPECT_TRUE(WinQueryPointerInfo(now, &info));
  EXPECT_TRUE(WinQueryPointerInfo(DefaultIcon, &info));
}

// A find open when the entries change ends before the entries it lists go.
TEST_F(RefreshTest, AFindOpenWhenTheEntriesChangeEndsFirst) {
  ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
  WatchDesktopNotebook(hwndClient);
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(top_page_ptr->hwnd, ID_PAGE_LISTBOX));
  pm::HeadlessText("game");
  ASSERT_TRUE(PumpUntil([] { return FoundPage() != NULLHANDLE; }, std::chrono::milliseconds(1000)));
  program.Write("sys/applications/early.desktop", Entry("Game 0a", "Game"));
  EXPECT_TRUE(PumpUntil([&] { return TopEntries().size() == 6; }, std::chrono::milliseconds(1000)));
  EXPECT_EQ(FoundPage(), NULLHANDLE);
  EXPECT_TRUE(WinIsWindowVisible(top_page_ptr->hwnd));
}

// Data files the user named are read once: nothing is watched.
TEST_F(RefreshTest, ANamedDataFileIsNotWatched) {
  program.Write("KLIV.DAT", "PAGE p d h b\nITEM a \"\" \"\" Only \"\"\n");
  Arguments({"KLIV.DAT"});
  ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
  WatchDesktopNotebook(hwndClient);
  program.Write("sys/applications/new.desktop", Entry("New", "Game"));
  EXPECT_FALSE(PumpUntil([&] { return TopEntries().size() != 1; }, std::chrono::milliseconds(600)));
}

}  // namespace
}  // namespace app_test
