// F1 and WM_HELP in associated windows, their controls and owned dialogs: the
// help tables lead to the panel the help window shows.
#include "help_fixture.h"

#include <pm/dialog.h>
#include <pm/frame.h>

#include <functional>
#include <utility>

namespace {

using helptest::HelpTest;

// Each subtable names one control that leads to panel 2000, while the extended panel is 1000 in
// every row below. The title shown thus tells whether the control was found in the subtable of the
// right window.
USHORT frameSub[] = {2, 1002, 2000, 0};
USHORT dialogSub[] = {2, 2, 2000, 0};
USHORT pageSub[] = {2, 1005, 2000, 0};
HELPTABLE table[] = {{1, frameSub, 1000}, {1001, dialogSub, 1000}, {1010, pageSub, 1000}, {0, nullptr, 0}};

constexpr const char *kGeneral = "KLIV Help - General Help";
constexpr const char *kList = "KLIV Help - List Help";

// One way to reach a control: build runs after the frame has been associated, and title is what
// the help window must then show.
struct RequestCase {
  const char *name;
  // Builds the windows around the frame and gives the one F1 is pressed in.
  std::function<HWND(HelpTest &, HWND frame)> build;
  const char *title;
};

using HelpRequest = HelpTest;

TEST_F(HelpRequest, F1FindsThePanelThroughTheTables) {
  // Control 1002 inside dialog 1001 gives the general panel: the dialog's row is nearer than the
  // frame's, and dialogSub names only control 2. That frameSub names 1002 does not matter.
  const RequestCase cases[] = {
      {"the frame itself", [](HelpTest &, HWND frame) { return frame; }, kGeneral},
      {"a control the subtable names", [](HelpTest &t, HWND frame) { return t.Child(frame, 1002); }, kList},
      {"a control it does not name: the extended panel",
       [](HelpTest &t, HWND frame) { return t.Child(frame, 1003); }, kGeneral},
      {"a control of an owned dialog, by the dialog's subtable",
       [](HelpTest &t, HWND frame) { return t.Child(t.Top(1001, frame, 400, 300), 2); }, kList},
      {"a control the frame's subtable names, inside the dialog",
       [](HelpTest &t, HWND frame) { return t.Child(t.Top(1001, frame, 400, 300), 1002); }, kGeneral},
      {"a page dialog inside the frame's client: the nearest window named",
       [](HelpTest &t, HWND frame) {
         // The client has no row of its own. From control 1005 the nearest window with a row is
         // page 1010, whose subtable gives 2000; the frame's row would have given 1000.
         HWND client = t.Child(frame, 0x8008);
         return t.Child(t.Child(client, 1010), 1005);
       },
       kList},
      {"a grandchild of a page dialog",
       [](HelpTest &t, HWND frame) {
         // Window 77 is in no subtable, but its parent 1005 is, so the search must try the windows
         // between the focus and the page as well.
         HWND page = t.Child(t.Child(frame, 0x8008), 1010);
         return t.Child(t.Child(page, 1005), 77);
       },
       kList},
  };
  for (const RequestCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance and frame for each case keep the help window of one case from answering for
    // the next.
    HELPINIT init = Init(table);
    HWND instance = WinCreateHelpInstance(hab, &init);
    ASSERT_NE(instance, NULLHANDLE);
    HWND frame = Top(1);
    ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
    HWND target = c.build(*this, frame);
    PressF1In(target);
    EXPECT_EQ(FocusTitle(), c.title);
    EXPECT_TRUE(WinIsWindowVisible(WinQueryFocus(HWND_DESKTOP)));
    WinDestroyHelpInstance(instance);
    WinDestroyWindow(frame);
    // Pumping here clears messages left over from the destroyed windows before the next case
    // starts.
    msgseq::Pump(hab);
  }
}

TEST_F(HelpRequest, ProgramTablesOpenPanel1000FromFrameAndStartupDialog) {
  // The module field stays zero, so table 300 comes from the program's own resources.
  HELPINIT init = Init(HelpTableResource(300));
  HWND instance = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(instance, NULLHANDLE);
  EXPECT_EQ(init.ulReturnCode, 0u);
  HWND frame = Top(1);
  WinAssociateHelpInstance(instance, frame);

  PressF1In(frame);
  EXPECT_EQ(FocusTitle(), kGeneral);
  // Esc closes the help window, so the next F1 has to open it again.
  pm::HeadlessKey(VK_ESC);
  msgseq::Pump(hab);

  HWND dialog = Top(1001, frame, 400, 300);
  // The program's own table leads control 2 of the dialog to panel 1000, unlike the table in this
  // file, which leads it to 2000.
  PressF1In(Child(dialog, 2));
  EXPECT_EQ(FocusTitle(), kGeneral);
  WinDestroyHelpInstance(instance);
  WinDestroyWindow(dialog);
  WinDestroyWindow(frame);
}

TEST_F(HelpRequest, TheProgramsDialogsInAStandardFrame) {
  HELPINIT init = Init(HelpTableResource(300));
  HWND instance = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(instance, NULLHANDLE);
  ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
  HWND client = NULLHANDLE;
  // The frame gets id 1, the id under which the table lists the main window.
  HWND frame =
      WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "HelpTestWindow", "Notebook", 0, 0, 1, &client);
  ASSERT_NE(frame, NULLHANDLE);
  // The creation flags lack FCF_SHELLPOSITION, so the frame gets its place and size here.
  WinSetWindowPos(frame, HWND_TOP, 20, 20, 600, 400, SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE);
  ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));

  // The page is a child of the client, while the start-up dialog is a child of the desktop and
  // only owned by the frame. F1 must therefore find the instance through parents in one and
  // through the owner in the other.
  HWND page = WinLoadDlg(client, client, WinDefDlgProc, 0, 1010, nullptr);
  HWND startup = WinLoadDlg(HWND_DESKTOP, frame, WinDefDlgProc, 0, 1001, nullptr);
  ASSERT_NE(page, NULLHANDLE);
  ASSERT_NE(startup, NULLHANDLE);
  const std::pair<const char *, HWND> places[] = {
      {"the client", client},
      {"the list box of a page dialog", WinWindowFromID(page, 1002)},
      {"the page dialog", page},
      {"the button of the start-up dialog", WinWindowFromID(startup, DID_CANCEL)},
  };
  for (const auto &[name, hwnd] : places) {
    SCOPED_TRACE(name);
    ASSERT_NE(hwnd, NULLHANDLE);
    PressF1In(hwnd);
    EXPECT_EQ(FocusTitle(), kGeneral);
    pm::HeadlessKey(VK_ESC);
    msgseq::Pump(hab);
  }
  // The page needs no call of its own, since it goes with the frame as a descendant.
  WinDestroyHelpInstance(instance);
  WinDestroyWindow(startup);
  WinDestroyWindow(frame);
}

TEST_F(HelpRequest, WmHelpAndReuseOfTheHelpWindow) {
  HELPINIT init = Init(table);
  HWND instance = WinCreateHelpInstance(hab, &init);
  HWND frame = Top(1);
  HWND list = Child(frame, 1002);
  WinAssociateHelpInstance(instance, frame);
  WinSetFocus(HWND_DESKTOP, list);
  // The message goes to the frame and carries no ids, yet panel 2000 must appear: the control
  // holding the focus, 1002, decides the panel.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(frame, WM_HELP, MPVOID, MPVOID)), TRUE);
  HWND helpWindow = WinQueryFocus(HWND_DESKTOP);
  EXPECT_EQ(FocusTitle(), kList);

  // A second request shows its panel in the same window.
  PressF1In(frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), helpWindow);
  EXPECT_EQ(FocusTitle(), kGeneral);

  // The instance answers HM_DISPLAY_HELP for panels it has, and only those.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(2000), MPVOID)), 0u);
  EXPECT_EQ(FocusTitle(), kList);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(3000), MPVOID)),
            HMERR_PANEL_NOT_FOUND);

  // Esc closes the help window; the program's message loop goes on.
  pm::HeadlessKey(VK_ESC);
  // This must stay false, as closing help may not end the program's own message loop.
  bool quit = false;
  msgseq::Pump(hab, 10000, &quit);
  EXPECT_FALSE(quit);
  EXPECT_FALSE(WinIsWindow(hab, helpWindow));

  // So does closing its frame, from the system menu or Alt+F4.
  PressF1In(frame);
  HWND helpFrame = FocusFrame();
  // Without this check a failed request would leave the focus in the program's frame, and the
  // WM_CLOSE below would go there.
  ASSERT_NE(helpFrame, frame);
  WinPostMsg(helpFrame, WM_CLOSE, MPVOID, MPVOID);
  msgseq::Pump(hab, 10000, &quit);
  EXPECT_FALSE(quit);
  EXPECT_FALSE(WinIsWindow(hab, helpFrame));
  WinDestroyHelpInstance(instance);
  WinDestroyWindow(frame);
}

TEST_F(HelpRequest, AssociationEndsAndTheWindowsOwnProcedureStays) {
  HELPINIT init = Init(table);
  HWND instance = WinCreateHelpInstance(hab, &init);
  HWND frame = Top(1);
  HWND control = Child(frame, 1002);
  // The procedure in place before the association is kept, to be compared after each of the two
  // ways an association ends.
  PFNWP own = reinterpret_cast<PFNWP>(WinQueryWindowPtr(frame, QWP_PFNWP));
  ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
  EXPECT_EQ(WinQueryHelpInstance(frame), instance);
  // Only the frame was associated. The control finds the instance through its parent, and the
  // dialog in the next check through its owner, since its parent is the desktop.
  EXPECT_EQ(WinQueryHelpInstance(control), instance);
  EXPECT_EQ(WinQueryHelpInstance(Top(1001, frame, 400, 300)), instance);

  ASSERT_TRUE(WinAssociateHelpInstance(NULLHANDLE, frame));
  EXPECT_EQ(WinQueryHelpInstance(frame), NULLHANDLE);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(frame, QWP_PFNWP)), own);
  PressF1In(control);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), control);  // no help window took it

  // Destroying the instance closes its help window and ends its associations.
  WinAssociateHelpInstance(instance, frame);
  // The frame is associated again, so this F1 opens a help window for the destroy call to close.
  PressF1In(control);
  HWND helpWindow = WinQueryFocus(HWND_DESKTOP);
  ASSERT_NE(helpWindow, control);
  EXPECT_TRUE(WinDestroyHelpInstance(instance));
  EXPECT_FALSE(WinIsWindow(hab, helpWindow));
  EXPECT_EQ(WinQueryHelpInstance(frame), NULLHANDLE);
  EXPECT_EQ(reinterpret_cast<PFNWP>(WinQueryWindowPtr(frame, QWP_PFNWP)), own);
  // The handle is dead after the first destroy, so destroying it again and associating it both
  // report failure.
  EXPECT_FALSE(WinDestroyHelpInstance(instance));
  EXPECT_FALSE(WinAssociateHelpInstance(instance, frame));
  WinDestroyWindow(frame);
}

}  // namespace
