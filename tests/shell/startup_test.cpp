// The start-up dialog run for real: the loader thread on fixture data files,
// the logo time from a private profile, error boxes answered as a user would.
#include "support/app_fixture.h"

#include "content/loader.h"
#include "display/headless/headless.h"
#include "shell/startup.h"

#include <pm/frame.h>
#include <pm/menu.h>
#include <pm/prf.h>

#include <chrono>
#include <filesystem>

namespace app_test {
namespace {

constexpr char kNotebook[] =
    "TITLE \"Test Notebook\"\n"
    "PAGE \"One\" \"First page\" \"help one\" \"Tab1\"\n"
    "ITEM \"true\" \"\" \"\" \"First entry\" \"\"\n";

class StartupTest : public AppTest {
 protected:
  // Runs the dialog as the client does and answers its boxes.
  ULONG RunDialog() {
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, IDD_STARTUP, &start_data);
  }
  static bool ButtonEnabled() {
    return WinIsWindowEnabled(WinWindowFromID(start_data.hwndStartup, 2)) != FALSE;
  }
  static std::string Title(HWND hwnd) {
    char buf[256] = "";
    WinQueryWindowText(hwnd, sizeof buf, buf);
    return buf;
  }
};

// Logo time 0 ends the dialog as soon as loading has finished; 3000 three
// seconds later; without the setting the dialog waits for its button.
TEST_F(StartupTest, EndsAsTheLogoTimeSays) {
  struct Case {
    std::string logo;
    long minMs, maxMs;
    bool pressButton;
  } cases[] = {{"0", 0, 2500, false}, {"3000", 3000, 6000, false}, {"", 0, 6000, true}};
  for (const Case &k : cases) {
    SCOPED_TRACE("LogoDisplayTime " + k.logo);
    ReleaseModel();
    PerK = 0;
    program.Write("KLIV.DAT", kNotebook);
    LogoTime(k.logo);
    Arguments({});
    std::string titleAfterLoading;
    auto finished = std::chrono::steady_clock::time_point{}, full = finished;
    onTick = [&] {
      HWND dlg = start_data.hwndStartup;
      if (dlg == NULLHANDLE || PerK.load() != 1024 || finished != std::chrono::steady_clock::time_point{}) return;
      // PerK reaches 1024 before the dialog has handled the loader's completion;
      // the title losing its "Starting..." is the sign that it has (a title
      // that keeps it for seconds is taken as it is, and fails below).
      const auto now = std::chrono::steady_clock::now();
      if (full == std::chrono::steady_clock::time_point{}) full = now;
      const std::string title = Title(dlg);
      if (title.find("Starting") != std::string::npos && now - full < std::chrono::seconds(5)) return;
      finished = now;
      titleAfterLoading = title;
      if (k.pressButton) {
        EXPECT_TRUE(ButtonEnabled());
        // Waits: nothing ends it before the button is pressed.
        WinStartTimer(hab, dlg, 7, 300);
      }
    };
    auto start = std::chrono::steady_clock::now();
    ULONG result = RunDialog();
    auto end = std::chrono::steady_clock::now();
    onTick = nullptr;
    ASSERT_NE(top_page_ptr, nullptr);
    EXPECT_STREQ(top_page_ptr->button, "Tab1");
    EXPECT_EQ(PerK.load(), 1024);
    if (k.logo == "0") {
      EXPECT_EQ(result, 1u);
    } else {
      EXPECT_EQ(titleAfterLoading, "Information Notebook");
    }
    long ms = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count());
    if (!k.logo.empty() && k.logo != "0") {
      EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(end - finished).count(), 2900);
    }
    EXPECT_LE(ms, k.maxMs);
    EXPECT_TRUE(boxes.empty());
  }
}

// Each report kind shows its own text, in the order the loader posted them,
// one box after another while loading goes on; a fault in a data file names
// the file on its first line.
TEST_F(StartupTest, ErrorReportsAreShownOneAfterAnother) {
  program.Write("A.DAT",
                "PAGE \"One\" \"d\" \"h\" \"b\"\n"
                "ITEM \"x\" \"\" \"\" \"unterminated\n"
                "DEFINE\n");
  program.Write("B.DAT", "\nDEFINE\n");
  LogoTime("0");
  Arguments({"A.DAT", "MISSING", "B.DAT"});
  RunDialog();
  ASSERT_EQ(boxes.size(), 4u) << testing::PrintToString(boxes);
  EXPECT_EQ(boxes[0], "Error|" + (program / "A.DAT") + ":\nThere is a missing quote on line 2.");
  EXPECT_EQ(boxes[1], "Error|" + (program / "A.DAT") + ":\nThere is a parsing error on line 3.");
  EXPECT_EQ(boxes[2], "Error|I could not open the file '" + (program / "MISSING") + "' or '" +
                          std::filesystem::current_path().string() + "/MISSING'.");
  EXPECT_EQ(boxes[3], "Error|" + (program / "B.DAT") + ":\nThere is a parsing error on line 2.");
}

// Behind an error box the dialog goes on: loading finishes and the title
// drops " Starting..." before the box is answered. Answered by Enter, the box
// hands the keyboard back, so Enter presses the dialog's button; the same
// after the Ctrl+F font box.
TEST_F(StartupTest, GoesOnBehindItsBoxesAndTakesKeysAfterThem) {
  program.Write("KLIV.DAT", std::string(kNotebook) + "DEFINE\n");
  LogoTime("");
  Arguments({});
  answerBoxes = false;
  std::vector<std::string> titlesBehindBoxes;
  HWND answered = NULLHANDLE;
  bool askedFont = false, pressed = false, gaveUp = false;
  auto start = std::chrono::steady_clock::now();
  onTick = [&] {
    HWND dlg = start_data.hwndStartup;
    if (dlg == NULLHANDLE) return;
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) {
      // Ends what is open, boxes first, for a clear failure instead of a hang.
      gaveUp = true;
      HWND open = WinQueryActiveWindow(HWND_DESKTOP);
      if (open != NULLHANDLE && open != dlg)
        WinPostMsg(open, WM_COMMAND, MPFROMSHORT(MBID_OK), MPFROM2SHORT(kCmdSrcPushButton, FALSE));
      WinPostMsg(dlg, WM_CLOSE, MPVOID, MPVOID);
      return;
    }
    HWND box = WinQueryActiveWindow(HWND_DESKTOP);
    if (box != dlg && box != NULLHANDLE && box != answered) {
      // The box stays until the dialog behind it has finished loading.
      if (Title(dlg) != "Information Notebook") return;
      titlesBehindBoxes.push_back(Title(dlg));
      answered = box;
      pm::HeadlessKey(VK_NEWLINE, '\r');
      return;
    }
    if (box != dlg || answered == NULLHANDLE || pressed) return;
    if (!askedFont) {
      askedFont = true;
      pm::InputEvent e;
      e.kind = pm::InputKind::Key;
      e.ctrl = true;
      e.character = 'f';
      pm::HeadlessInject(e);
      e.keyUp = true;
      pm::HeadlessInject(e);
    } else if (titlesBehindBoxes.size() == 2) {
      pressed = true;
      pm::HeadlessKey(VK_NEWLINE, '\r');
    }
  };
  RunDialog();
  onTick = nullptr;
  EXPECT_FALSE(gaveUp) << "the dialog took no keys";
  EXPECT_TRUE(pressed);
  EXPECT_EQ(titlesBehindBoxes, (std::vector<std::string>{"Information Notebook", "Information Notebook"}));
}

// Ctrl+F reports the font of the name line; the dialog stays open.
TEST_F(StartupTest, FontReport) {
  program.Write("KLIV.DAT", kNotebook);
  LogoTime("");
  Arguments({});
  bool asked = false;
  onTick = [&] {
    HWND dlg = start_data.hwndStartup;
    if (dlg == NULLHANDLE || PerK.load() != 1024) return;
    if (!asked) {
      asked = true;
      WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(IDM_SHOWFONT), MPVOID);
    } else if (boxes.size() == 1) {
      WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(2), MPVOID);
    }
  };
  RunDialog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "The font is:|18.Helv.Bold");
}

// The application name's line lies wholly below the title bar, the progress
// area where the template puts it, and the dialog centred with its new height.
TEST_F(StartupTest, TheApplicationNameIsNotUnderTheTitleBar) {
  program.Write("KLIV.DAT", kNotebook);
  LogoTime("");
  Arguments({});
  SWP name{}, bar{}, dialog{};
  onTick = [&] {
    HWND dlg = start_data.hwndStartup;
    if (dlg == NULLHANDLE || PerK.load() != 1024) return;
    WinQueryWindowPos(WinWindowFromID(dlg, 1008), &name);
    WinQueryWindowPos(WinWindowFromID(dlg, FID_TITLEBAR), &bar);
    WinQueryWindowPos(dlg, &dialog);
    WinPostMsg(dlg, WM_COMMAND, MPFROMSHORT(2), MPVOID);
  };
  RunDialog();
  ASSERT_GT(bar.cy, 0);
  EXPECT_LE(name.y + name.cy, bar.y);
  EXPECT_EQ(dialog.cy, 206 + bar.cy);
  EXPECT_EQ(dialog.y, (768 - dialog.cy) / 2);
  EXPECT_EQ(swpStatus.y, 6);
}

// A close asked for while the loader still reads is carried out once the
// lists are complete, never before.
TEST_F(StartupTest, EarlyCloseWaitsForTheLists) {
  std::string big = "PAGE \"One\" \"d\" \"h\" \"b\"\n";
  for (int i = 0; i < 3000; ++i) big += "ITEM \"x\" \"\" \"\" \"entry\" \"\"\n";
  program.Write("KLIV.DAT", big);
  LogoTime("");
  Arguments({});
  bool closed = false;
  onTick = [&] {
    if (!closed && start_data.hwndStartup != NULLHANDLE) {
      closed = true;
      WinPostMsg(start_data.hwndStartup, WM_CLOSE, MPVOID, MPVOID);
    }
  };
  RunDialog();
  onTick = nullptr;
  EXPECT_TRUE(WaitForLoaderThreads(30000));
  ASSERT_NE(top_page_ptr, nullptr);
  int n = 0;
  for (ITEM_PTR item = top_page_ptr->items; item != nullptr; item = item->next) ++n;
  EXPECT_EQ(n, 3000);
  EXPECT_GT(PerK.load(), 0);
}

// The progress bar's frame and the gap inside it: a pel each at scale 1.
LONG Border() { return WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER); }

// The progress bar and the button, driven by progress messages on a dialog
// whose loader has not been started (also at twice the scale).
TEST_F(StartupTest, ProgressEdgeAndButton) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, IDD_STARTUP, &start_data);
  ASSERT_NE(dlg, NULLHANDLE);
  HWND button = WinWindowFromID(dlg, 2);
  EXPECT_FALSE(WinIsWindowEnabled(button));
  EXPECT_EQ(WinWindowFromID(dlg, 1003), NULLHANDLE);
  EXPECT_EQ(Title(dlg), "Information Notebook Starting...");

  const LONG b = Border();
  const LONG xLeft = swpStatus.x + 2 * b, y = swpStatus.y + 2 * b + swpStatus.cy / 2 - 2 * b;
  const LONG width = swpStatus.cx - 4 * b;
  auto edge = [&](LONG perK) { return xLeft + static_cast<LONG>((static_cast<ULONG>(perK) * width) >> 10); };
  // The bar image: the status icon tiled on the dialog colour; the pel right
  // of the edge is still what was there before.
  const pm::Pel before = WindowPel(dlg, edge(1024) - 1, y);

  PerK = 999;
  WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  EXPECT_FALSE(WinIsWindowEnabled(button));
  PerK = 1000;
  WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  EXPECT_TRUE(WinIsWindowEnabled(button));
  PerK = 1100;
  WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  EXPECT_EQ(PerK.load(), 1024);
  EXPECT_NE(WindowPel(dlg, edge(1024) - 1, y), before) << "drawn to the full width";
  WinDestroyWindow(dlg);

  // Half way along a 250-pel bar is 125 pels in.
  PerK = 0;
  dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, IDD_STARTUP, &start_data);
  const pm::Pel untouched = WindowPel(dlg, edge(512), y);
  PerK = 512;
  WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  EXPECT_EQ(edge(512) - xLeft, (512 * width) / 1024);
  EXPECT_EQ(WindowPel(dlg, edge(512), y), untouched);
  int drawn = 0;
  for (LONG x = xLeft; x < edge(512); ++x) drawn += WindowPel(dlg, x, y) != untouched;
  EXPECT_GT(drawn, 0);
  WinDestroyWindow(dlg);
}

// Steps of one in 1024, as a notebook of more than 1024 entries makes, mostly
// stay within a pel; the bar they draw is the one a single step draws.
TEST_F(StartupTest, SmallStepsDrawTheWholeBar) {
  const LONG b = Border();
  const LONG xLeft = swpStatus.x + 2 * b;
  auto bar = [&](HWND dlg) {
    std::vector<pm::Pel> pels;
    for (LONG y = swpStatus.y + 2 * b; y < swpStatus.y + swpStatus.cy - 2 * b; ++y)
      for (LONG x = xLeft; x < xLeft + swpStatus.cx - 4 * b; ++x) pels.push_back(WindowPel(dlg, x, y));
    return pels;
  };
  PerK = 0;
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, IDD_STARTUP, &start_data);
  PerK = 1024;
  WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  const std::vector<pm::Pel> once = bar(dlg);
  WinDestroyWindow(dlg);

  PerK = 0;
  dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, wpStartup, 0, IDD_STARTUP, &start_data);
  const std::vector<pm::Pel> empty = bar(dlg);
  for (LONG perK = 1; perK <= 1024; ++perK) {
    PerK = perK;
    WinSendMsg(dlg, UM_PROGRESS, MPVOID, MPVOID);
  }
  EXPECT_NE(once, empty);
  EXPECT_EQ(bar(dlg), once);
  WinDestroyWindow(dlg);
}

TEST_F(StartupTest, CenterWindow) {
  WinRegisterClass(hab, "CenterTest", WinDefWindowProc, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_DESKTOP, "CenterTest", "", 0, 0, 0, 401, 300, NULLHANDLE, HWND_TOP, 1, nullptr,
                              nullptr);
  CenterWindow(hwnd, FALSE);
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  EXPECT_EQ(swp.x, 312);
  EXPECT_EQ(swp.y, 234);
  EXPECT_EQ(swp.cx, 401);
  EXPECT_EQ(swp.cy, 300);
  WinDestroyWindow(hwnd);
}

// Each opening moves the menu one step: a separator, then the two credit
// entries, then nothing more.
TEST_F(StartupTest, SystemMenuAcrossThreeOpenings) {
  HWND menu = WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, NULLHANDLE, HWND_BOTTOM, 5, nullptr, nullptr);
  ASSERT_NE(menu, NULLHANDLE);
  MENUITEM mi{};
  mi.iPosition = MIT_END;
  mi.afStyle = MIS_TEXT;
  mi.id = 0x8004;
  WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("~Close"));
  auto count = [&] { return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)); };
  auto idAt = [&](USHORT pos) { return SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), MPVOID)); };

  SetSystemMenu(menu);
  ASSERT_EQ(count(), 2);
  EXPECT_EQ(idAt(1), IDM_CREDITSEPARATOR);
  SetSystemMenu(menu);
  ASSERT_EQ(count(), 4);
  EXPECT_EQ(idAt(2), IDM_CREDITS);
  EXPECT_EQ(idAt(3), IDM_CREDITS);
  MENUITEM got{};
  WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(IDM_CREDITS, FALSE), MPFROMP(&got));
  EXPECT_EQ(got.afStyle & MIS_TEXT, MIS_TEXT);
  EXPECT_EQ(got.afAttribute & MIA_DISABLED, MIA_DISABLED);
  char text[64] = "";
  WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(IDM_CREDITS, sizeof text), MPFROMP(text));
  EXPECT_STREQ(text, CREDIT_TEXT_1);
  SetSystemMenu(menu);
  EXPECT_EQ(count(), 4);
  WinDestroyWindow(menu);
}

}  // namespace
}  // namespace app_test
