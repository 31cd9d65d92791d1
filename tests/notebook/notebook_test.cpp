// The main window run for real on fixture notebooks: the notebook's pages and
// tabs, the page dialogs made on first selection, the layout rule on resize,
// the tracking limits, and entries started from their lists.
#include "support/app_fixture.h"

#include "content/loader.h"
#include "display/headless/headless.h"
#include "notebook/drawitem.h"
#include "notebook/notebook.h"
#include "notebook/page.h"

#include <pm/font.h>
#include <pm/frame.h>
#include <pm/listbox.h>
#include <pm/notebook.h>
#include <pm/static.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace app_test {
namespace {

class NotebookTest : public AppTest {
 protected:
  void TearDown() override {
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    AppTest::TearDown();
  }

  // What main does up to its message loop, on the data file text given.
  void Start(const std::string &data) {
    program.Write("KLIV.DAT", data);
    LogoTime("0");
    Arguments({});
    ASSERT_TRUE(StartProgram(&hwndFrame, &hwndClient));
    hwndNB = WinWindowFromID(hwndClient, ID_NOTEBOOK);
    ASSERT_NE(hwndNB, NULLHANDLE);
    Settle();
  }

  PAGE_PTR Page(int n) {
    PAGE_PTR p = top_page_ptr;
    while (p != nullptr && n-- > 0) p = p->next;
    return p;
  }
  ULONG PageId(int n) {
    ULONG id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(0), MPFROM2SHORT(BKA_FIRST, 0)));
    while (n-- > 0) id = LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEID, MPFROMLONG(id), MPFROM2SHORT(BKA_NEXT, 0)));
    return id;
  }
  SWP Pos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
  }
  // Waits, dispatching, until the file exists with content or 5 s have passed.
  std::string WaitForFile(const std::string &path) {
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(path);
      std::stringstream s;
      s << in.rdbuf();
      if (!s.str().empty() && s.str().back() == '\n') return s.str();
      Settle();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  // The rows of a text control's surface that hold ink: pels other than the
  // one at its top right corner, which the texts here leave bare.
  static int InkRows(HWND hwndControl) {
    HWND top = hwndControl;
    while (WinQueryWindow(top, QW_PARENT) != HWND_DESKTOP) top = WinQueryWindow(top, QW_PARENT);
    RECTL rcl{};
    WinQueryWindowRect(hwndControl, &rcl);
    WinMapWindowPoints(hwndControl, top, reinterpret_cast<PPOINTL>(&rcl), 2);
    const pm::Pel bare = WindowPel(top, rcl.xRight - 1, rcl.yTop - 1);
    int rows = 0;
    for (LONG y = rcl.yBottom; y < rcl.yTop; ++y) {
      bool ink = false;
      for (LONG x = rcl.xLeft; x < rcl.xRight && !ink; ++x) ink = WindowPel(top, x, y) != bare;
      rows += ink;
    }
    return rows;
  }

  HWND hwndFrame = NULLHANDLE, hwndClient = NULLHANDLE, hwndNB = NULLHANDLE;
};

const std::string kTwoPages =
    "PAGE \"Caption One\" \"Instructions one\" \"Status one\" \"Short\"\n"
    "ITEM \"a\" \"\" \"\" \"Entry one\" \"\"\n"
    "ITEM \"b\" \"\" \"\" \"Entry two\" \"\"\n"
    "PAGE \"Caption Two\" \"Instructions two\" \"Status two\" \"A much wider tab\"\n"
    "ITEM \"c\" \"\" \"\" \"Entry three\" \"\"\n";

// Without pages the notebook is still made, and instead of an error box it
// says on its page that no notebook was found and how to make one.
TEST_F(NotebookTest, EmptyNotebookSaysHowToMakeOne) {
  Start("TITLE = \"Empty\"\n");
  EXPECT_EQ(WindowData.LongestString, 0);
  EXPECT_TRUE(boxes.empty()) << testing::PrintToString(boxes);
  char title[64] = "";
  WinQueryWindowText(hwndFrame, sizeof title, title);
  EXPECT_STREQ(title, "Empty");
  char said[256] = "";
  WinQueryWindowText(hwndNB, sizeof said, said);
  EXPECT_STREQ(said, "No notebook was found. Make one with: kvc import -o ~/.config/kliv/KLIV.DAT");
}

// One tab width for all, the widest button text in the notebook's font; the
// first page's dialog exists, the second's only once it is selected, and a
// second selection reuses it.
TEST_F(NotebookTest, TabsAndPageDialogsOnFirstSelection) {
  Start("WIDTH = 80\n" + kTwoPages);
  HPS hps = WinGetPS(hwndNB);
  LONG wide = GetStringSize(hps, "A much wider tab");
  EXPECT_GT(wide, GetStringSize(hps, "Short"));
  WinReleasePS(hps);
  EXPECT_EQ(WindowData.LongestString, wide);
  EXPECT_TRUE(boxes.empty());

  HWND first = Page(0)->hwnd;
  ASSERT_NE(first, NULLHANDLE);
  EXPECT_EQ(Page(1)->hwnd, NULLHANDLE);
  char text[64] = "";
  WinQueryDlgItemText(first, ID_PAGE_CAPTION, sizeof text, text);
  EXPECT_STREQ(text, "Caption One");
  WinQueryDlgItemText(first, ID_PAGE_INSTRUCTIONS, sizeof text, text);
  EXPECT_STREQ(text, "Instructions one");

  WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(PageId(1)), MPVOID);
  Settle();
  HWND second = Page(1)->hwnd;
  ASSERT_NE(second, NULLHANDLE);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndNB, BKM_QUERYPAGEWINDOWHWND, MPFROMLONG(PageId(1)), MPVOID)), second);
  WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(PageId(0)), MPVOID);
  Settle();
  EXPECT_EQ(Page(0)->hwnd, first);
}

// A tab text wider than a quarter of the frame takes no more than that quarter.
TEST_F(NotebookTest, NoTabIsWiderThanAQuarterOfTheFrame) {
  Start(kTwoPages + "PAGE \"Three\" \"\" \"\" \"" + std::string(100, 'w') + "\"\n");
  EXPECT_EQ(WindowData.LongestString, Pos(hwndFrame).cx / 4);
}

// The caption's and the instructions' glyphs are whole, descenders
// included: as many rows of their text show in them as in a control of the
// same font with room to spare; for "gyp", and on every page of the
// bundled notebook.
TEST_F(NotebookTest, CaptionAndInstructionsKeepTheirDescenders) {
  std::ifstream bundled(KLIV_SOURCE_DIR "/data/KLIV.DAT");
  std::stringstream text;
  text << bundled.rdbuf();
  ASSERT_FALSE(text.str().empty());
  for (const std::string &data :
       {std::string("PAGE \"gyp\" \"gyp\" \"\" \"Tab\"\nITEM \"a\" \"\" \"\" \"Entry\" \"\"\n"), text.str()}) {
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    ReleaseModel();
    Start(data);
    int n = 0;
    for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next, ++n) {
      WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(PageId(n)), MPVOID);
      Settle();
      ASSERT_NE(page->hwnd, NULLHANDLE);
      for (ULONG id : {ID_PAGE_CAPTION, ID_PAGE_INSTRUCTIONS}) {
        SCOPED_TRACE(testing::Message() << page->title << ", control " << id);
        HWND control = WinWindowFromID(page->hwnd, id);
        char font[64] = "", said[256] = "";
        ULONG found = 0;
        ASSERT_GT(WinQueryPresParam(control, PP_FONTNAMESIZE, 0, &found, sizeof font, font, 0), 0u);
        WinQueryWindowText(control, sizeof said, said);
        RECTL client{};
        WinQueryWindowRect(hwndClient, &client);
        HWND roomy = WinCreateWindow(hwndClient, WC_STATIC, said, WS_VISIBLE | SS_TEXT | DT_CENTER | DT_VCENTER, 0, 0,
                                     client.xRight, 120, hwndClient, HWND_TOP, 99, nullptr, nullptr);
        WinSetPresParam(roomy, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
        Settle();
        const int whole = InkRows(roomy);
        WinDestroyWindow(roomy);
        Settle();
        EXPECT_GT(whole, 0);
        EXPECT_EQ(InkRows(control), whole);
      }
    }
  }
}

// Both templates: owner-drawn entries with empty texts, text-only entries
// with their descriptions; the item handles are the entries.
TEST_F(NotebookTest, BothTemplatesFillTheList) {
  for (bool textOnly : {false, true}) {
    SCOPED_TRACE(textOnly);
    if (hwndFrame != NULLHANDLE) WinDestroyWindow(hwndFrame);
    ReleaseModel();
    Start((textOnly ? "LISTBOX TEXTONLY\n" : "") + kTwoPages);
    HWND list = WinWindowFromID(Page(0)->hwnd, ID_PAGE_LISTBOX);
    EXPECT_EQ((WinQueryWindowULong(list, QWL_STYLE) & LS_OWNERDRAW) != 0, !textOnly);
    ASSERT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, MPVOID, MPVOID)), 2u);
    char text[64] = "x";
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof text), MPFROMP(text));
    EXPECT_STREQ(text, textOnly ? "Entry two" : "");
    EXPECT_EQ(PVOIDFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMSHORT(1), MPVOID)), Page(0)->items->next);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(0xFFFF), MPVOID)), 0);
  }
}

// The layout rule from the client size, before and after a resize, also for
// a client narrower than the tabs; a page made later gets the current values.
TEST_F(NotebookTest, LayoutRuleFollowsTheClient) {
  Start(kTwoPages);
  auto check = [&](HWND dlg) {
    SWP client = Pos(hwndClient);
    EXPECT_EQ(WindowData.FrameCx, client.cx);
    EXPECT_EQ(WindowData.FrameCy, client.cy);
    LONG width = client.cx - WindowData.LongestString - WindowData.TabBuffer;
    LONG captionY = client.cy - 2 * (WindowData.InstructionsHeight + WindowData.CaptionHeight);
    EXPECT_EQ(WindowData.PanelEntryWidth, width);
    EXPECT_EQ(WindowData.CaptionY, captionY);
    EXPECT_EQ(WindowData.InstructionsY, captionY - WindowData.InstructionsHeight);
    EXPECT_EQ(WindowData.ListboxHeight, captionY - WindowData.InstructionsHeight - 2);
    SWP cap = Pos(WinWindowFromID(dlg, ID_PAGE_CAPTION));
    SWP ins = Pos(WinWindowFromID(dlg, ID_PAGE_INSTRUCTIONS));
    SWP list = Pos(WinWindowFromID(dlg, ID_PAGE_LISTBOX));
    EXPECT_EQ(cap.x, 2);
    EXPECT_EQ(cap.y, captionY);
    EXPECT_EQ(ins.y, WindowData.InstructionsY);
    EXPECT_EQ(list.x, 4);
    EXPECT_EQ(list.y, 0);
    EXPECT_EQ(list.cy, WindowData.ListboxHeight);
    if (width > 0) {
      EXPECT_EQ(cap.cx, width);
    }
    SWP nb = Pos(hwndNB);
    EXPECT_EQ(nb.cx, client.cx);
    EXPECT_EQ(nb.cy, client.cy);
  };
  EXPECT_GT(WindowData.CaptionHeight, 0);
  check(Page(0)->hwnd);

  SWP frame = Pos(hwndFrame);
  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx + 50, frame.cy + 30, SWP_SIZE);
  Settle();
  check(Page(0)->hwnd);

  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, WindowData.LongestString, frame.cy, SWP_SIZE);
  Settle();
  EXPECT_LT(WindowData.PanelEntryWidth, 0);
  check(Page(0)->hwnd);

  WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, frame.cx, frame.cy, SWP_SIZE);
  Settle();
  WinSendMsg(hwndNB, BKM_TURNTOPAGE, MPFROMLONG(PageId(1)), MPVOID);
  Settle();
  check(Page(1)->hwnd);
}

TEST_F(NotebookTest, TrackingLimitsComeFromTheLayoutSettings) {
  Start(kTwoPages);
  TRACKINFO ti{};
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYTRACKINFO, MPFROMLONG(TF_MOVE), MPFROMP(&ti))));
  EXPECT_EQ(ti.ptlMinTrackSize.x, WindowData.MinCx);
  EXPECT_EQ(ti.ptlMinTrackSize.y, WindowData.MinCy);
  EXPECT_EQ(ti.ptlMaxTrackSize.x, WindowData.MaxCx);
  EXPECT_EQ(ti.ptlMaxTrackSize.y, WindowData.MaxCy);
  EXPECT_GT(WindowData.MaxCx, WindowData.MinCx);
}

// Enter on the selected entry starts its program with its parameters in its
// working directory; a program that cannot be found, or a working folder that
// is not there, names the program in the box; Esc leaves the page as it is.
TEST_F(NotebookTest, EntriesStartAndFailuresNameTheProgram) {
  std::string script = program.Write("record.sh", "#!/bin/sh\necho \"$PWD $*\" > \"$1\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(program.path() / "wd");
  std::string marker = program / "marker";
  Start("PAGE \"P\" \"i\" \"s\" \"T\"\n"
        "ITEM \"" + script + "\" \"" + marker + " two\" \"\" \"Recorder\" \"" + (program / "wd") + "\"\n"
        "ITEM \"no-such-program-kliv\" \"\" \"\" \"Missing\" \"\"\n"
        "ITEM \"" + script + "\" \"" + marker + "\" \"\" \"No folder\" \"" + (program / "gone") + "\"\n");
  HWND dlg = Page(0)->hwnd;
  HWND list = WinWindowFromID(dlg, ID_PAGE_LISTBOX);
  WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(ID_PAGE_LISTBOX, LN_ENTER), MPFROMHWND(list));
  EXPECT_EQ(WaitForFile(marker), (program / "wd") + " " + marker + " two\n");
  EXPECT_TRUE(boxes.empty());

  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(1), MPFROMLONG(TRUE));
  WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(ID_PAGE_LISTBOX, LN_ENTER), MPFROMHWND(list));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "Error|Unable to find the file you selected (no-such-program-kliv). It may not be installed, or it may "
            "be installed incorrectly.");

  // A working folder that is not there is a failure too: the program is not started elsewhere.
  std::filesystem::remove(marker);
  WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(2), MPFROMLONG(TRUE));
  WinSendMsg(dlg, WM_CONTROL, MPFROM2SHORT(ID_PAGE_LISTBOX, LN_ENTER), MPFROMHWND(list));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], "Error|Unable to find the file you selected (" + script +
                          "). It may not be installed, or it may be installed incorrectly.");
  EXPECT_FALSE(std::filesystem::exists(marker));

  WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(DID_CANCEL), MPFROM2SHORT(1, FALSE));
  Settle();
  EXPECT_TRUE(WinIsWindowVisible(dlg));
  EXPECT_EQ(Page(0)->hwnd, dlg);
}

// F1 in the main window opens the help window; without the library the
// program has no help instance and runs on.
TEST_F(NotebookTest, HelpFromTheLibraryBesideTheProgram) {
  ::unsetenv("HELP");
  CreateHelpInstance();
  EXPECT_EQ(hwndHelpInstance, NULLHANDLE);

  std::filesystem::copy_file(std::string(KLIV_SOURCE_DIR) + "/data/KLIV.HLP", program / "KLIV.HLP");
  kliv::test::ScopedEnv helpPath("HELP", program.path().string());
  CreateHelpInstance();
  ASSERT_NE(hwndHelpInstance, NULLHANDLE);
  EXPECT_EQ(hmiHelpData.ulReturnCode, 0u);
  Start(kTwoPages);
  ASSERT_TRUE(WinAssociateHelpInstance(hwndHelpInstance, hwndFrame));
  ASSERT_TRUE(pm::HeadlessKey(VK_F1));
  for (int i = 0; i < 50 && WinQueryActiveWindow(HWND_DESKTOP) == hwndFrame; ++i) {
    Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  HWND help = WinQueryActiveWindow(HWND_DESKTOP);
  ASSERT_NE(help, hwndFrame);
  char title[256] = "";
  WinQueryWindowText(help, sizeof title, title);
  EXPECT_EQ(std::string(title).rfind("KLIV Help", 0), 0u) << title;
  WinDestroyHelpInstance(hwndHelpInstance);
  hwndHelpInstance = NULLHANDLE;
}

// A name too long for the sentence is cut, marked, and the sentence kept whole.
TEST(LaunchFailureText, OverlongProgramIsCut) {
  const char format[] = "Unable to find (%s). It may not be installed.";
  char text[64];
  FormatLaunchFailure(format, "short", text, sizeof text);
  EXPECT_STREQ(text, "Unable to find (short). It may not be installed.");
  std::string longName(200, 'x');
  FormatLaunchFailure(format, longName.c_str(), text, sizeof text);
  std::string got = text;
  EXPECT_EQ(got.size(), 63u);
  EXPECT_EQ(got.substr(0, 16), "Unable to find (");
  EXPECT_EQ(got.substr(got.size() - 30), "...). It may not be installed.");
}

}  // namespace
}  // namespace app_test
