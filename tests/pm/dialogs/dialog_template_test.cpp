// Dialogs built from the program's templates: exactly the controls, ids,
// classes, styles, positions, sizes and fonts the templates give.
#include "dialog_fixture.h"
#include "display/display.h"

#include <filesystem>

#include <vector>

namespace dialogtest {
namespace {

// One expected child window. The four numbers are dialog units and pass through InPels before they
// are compared; a null text skips the text check, while an empty string demands that the control
// has no text.
struct Control {
  USHORT id;
  const char *cls;
  ULONG style;
  SHORT x, y, cx, cy;
  const char *font;  // nullptr: none of its own
  const char *text;
};

struct DialogCase {
  ULONG id;
  ULONG frameStyle;  // as the frame keeps it before the dialog is shown
  SHORT x, y, cx, cy;
  const char *title;
  // From the top of the z-order down: the test pairs children with these entries by index, so the
  // same controls in another order fail.
  std::vector<Control> controls;
};

const char kName[] = "Appname Goes Here!";
const char kDouble[] = "Double-Click on the selection you wish to learn more about.";

// Dialogs 1010 and 1011 differ only in the style of control 1002, 0x80020002 against 0x80020008; a
// change to one page's layout usually has its twin in the other row.
const DialogCase kDialogs[] = {
    {1001, 0x14000080, 57, 34, 267, 103, kName,
     {{2, "#3", 0x80020400, 116, 30, 40, 14, nullptr, "~Ok"},
      {1008, "#5", 0x80014501, 4, 85, 259, 15, "18.Helv.Bold", kName},
      {103, "#5", 0x80014501, 4, 72, 261, 8, "8.Helv.ISO", nullptr},
      {1002, "#5", 0x80014501, 5, 64, 259, 8, "8.Helv.ISO", nullptr},
      {1003, "#5", 0x80010001, 4, 3, 258, 20, nullptr, ""},
      {1004, "#5", 0x80014501, 5, 56, 259, 8, "8.Helv.ISO", nullptr}}},
    {1010, 0x14000010, 8, 0, 236, 155, "Page",
     {{1002, "#7", 0x80020002, 9, 6, 220, 108, nullptr, ""},
      {1004, "#5", 0x80030501, 7, 125, 222, 15, "18.Helv.ISO.bold", "Kliv"},
      {1005, "#5", 0x80010501, 8, 112, 221, 10, "8.Helv.ISO", kDouble}}},
    {1011, 0x14000010, 8, 0, 236, 155, "Page",
     {{1002, "#7", 0x80020008, 9, 6, 220, 108, nullptr, ""},
      {1004, "#5", 0x80030501, 7, 125, 222, 15, "18.Helv.ISO.bold", "Kliv"},
      {1005, "#5", 0x80010501, 8, 112, 221, 10, "8.Helv.ISO", kDouble}}},
};

// TRUE maps from dialog units to pels. The size can travel as a second point because relative to
// the desktop the mapping only scales and adds no offset.
SWP InPels(SHORT x, SHORT y, SHORT cx, SHORT cy) {
  POINTL pts[2] = {{x, y}, {cx, cy}};
  WinMapDlgPoints(HWND_DESKTOP, pts, 2, TRUE);
  SWP swp{};
  swp.x = pts[0].x;
  swp.y = pts[0].y;
  swp.cx = pts[1].x;
  swp.cy = pts[1].y;
  return swp;
}

std::string TextOf(HWND hwnd) {
  char buf[256] = {};
  WinQueryWindowText(hwnd, sizeof buf, buf);
  return buf;
}

// QPF_NOINHERIT keeps a font set on the dialog from being taken for the control's own. A result
// length of 0 means no such parameter and becomes an empty string, which is what a null font in
// the table is compared with.
std::string OwnFont(HWND hwnd) {
  char buf[64] = {};
  ULONG found = 0;
  if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &found, sizeof buf, buf, QPF_NOINHERIT) == 0) return "";
  return buf;
}

// Records the frame style before WM_INITDLG would show it, and answers FALSE.
ULONG g_styleAtInit = 0;
MRESULT KeepStyleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) g_styleAtInit = WinQueryWindowULong(hwnd, QWL_STYLE);
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogTest, TemplatesGiveExactlyTheirControls) {
  for (const DialogCase &dc : kDialogs) {
    SCOPED_TRACE(dc.id);
    HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, KeepStyleProc, 0, dc.id, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    EXPECT_EQ(WinQueryWindowUShort(dlg, QWS_ID), dc.id);
    EXPECT_EQ(ClassOf(dlg), "#1");
    // Bits 8 to 15 are left out of the comparison, so the table's frame styles have zeros there,
    // as in 0x14000080.
    EXPECT_EQ(g_styleAtInit & 0xFFFF00FF, dc.frameStyle);
    EXPECT_EQ(TextOf(dlg), dc.title);
    SWP want = InPels(dc.x, dc.y, dc.cx, dc.cy), got{};
    WinQueryWindowPos(dlg, &got);
    EXPECT_EQ(std::vector<LONG>({got.x, got.y, got.cx, got.cy}), std::vector<LONG>({want.x, want.y, want.cx, want.cy}));

    std::vector<HWND> children;
    // QW_NEXT steps to the sibling below and gives null after the last. The frame's own parts have
    // ids from 0x8000 up, so 1008 is kept and a title bar is not.
    for (HWND c = WinQueryWindow(dlg, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
      if (WinQueryWindowUShort(c, QWS_ID) < 0x8000) children.push_back(c);  // frame controls aside
    // This must stop the test, not just report, because the loop below indexes the table by the
    // child's position.
    ASSERT_EQ(children.size(), dc.controls.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
      const Control &c = dc.controls[i];
      HWND hwnd = children[i];
      SCOPED_TRACE(c.id);
      EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), c.id);
      // Looking the id up must lead back to this very window; if two children shared an id, one of
      // them would fail here.
      EXPECT_EQ(WinWindowFromID(dlg, c.id), hwnd);
      EXPECT_EQ(ClassOf(hwnd), c.cls);
      EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), c.style);
      EXPECT_EQ(WinQueryWindow(hwnd, QW_OWNER), dlg);
      SWP pos{};
      WinQueryWindowPos(hwnd, &pos);
      SWP expect = InPels(c.x, c.y, c.cx, c.cy);
      EXPECT_EQ(std::vector<LONG>({pos.x, pos.y, pos.cx, pos.cy}),
                std::vector<LONG>({expect.x, expect.y, expect.cx, expect.cy}));
      EXPECT_EQ(OwnFont(hwnd), c.font ? c.font : "");
      if (c.text) {
        EXPECT_EQ(TextOf(hwnd), c.text);
      }
    }
    WinDestroyWindow(dlg);
  }
}

TEST_F(DialogTest, PageDialogCarriesItsBackgroundColour) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, 1010, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  // Loading alone leaves this page hidden, unlike dialog 1001, which is expected on screen
  // straight after WinLoadDlg.
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  ULONG found = 0, rgb = 0;
  // The call returns the number of bytes stored, so a full colour gives sizeof rgb and an unset
  // one gives 0.
  EXPECT_EQ(WinQueryPresParam(dlg, PP_BACKGROUNDCOLOR, 0, &found, sizeof rgb, &rgb, QPF_NOINHERIT), sizeof rgb);
  EXPECT_EQ(rgb, 0xCCCCCCu);
  WinDestroyWindow(dlg);
}

// No template has the id 4242, whereas 1001 loads in the other tests, so the second call fails for
// its null procedure alone. WinDlgBox returns a dialog's result and not a handle, hence DID_ERROR
// where WinLoadDlg gives NULLHANDLE.
TEST_F(DialogTest, MissingTemplateOrProcedureMakesNoDialog) {
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, 4242, nullptr), NULLHANDLE);
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, NULLHANDLE, nullptr, 0, 1001, nullptr), NULLHANDLE);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, 4242, nullptr), DID_ERROR);
  EXPECT_FALSE(WinDismissDlg(NULLHANDLE, 1));
}

// WM_INITDLG comes once, after every control exists, with the creation
// parameter in mp2 and the first control that can take the focus in mp1.
struct InitSeen {
  int count = 0;
  PVOID param = nullptr;
  HWND focusOffered = NULLHANDLE;
  bool controlsThere = false;
};
// Global because the window procedure runs inside WinLoadDlg, before the test has a handle; a test
// has to reset it before loading.
InitSeen g_init;
MRESULT InitProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    ++g_init.count;
    g_init.param = mp2;
    g_init.focusOffered = HWNDFROMMP(mp1);
    // Looked up while the message is handled, since after WinLoadDlg returns the controls would be
    // there in either case.
    g_init.controlsThere = WinWindowFromID(hwnd, 1004) && WinWindowFromID(hwnd, 1002) && WinWindowFromID(hwnd, 2);
  }
  // The default answer to WM_INITDLG is FALSE, which leaves setting the focus to the dialog code;
  // TRUE would claim that this procedure had set it.
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(DialogTest, InitDialogGetsCreationParameterAfterControls) {
  int data = 0;
  g_init = {};
  HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, InitProc, 0, 1001, &data);
  ASSERT_NE(dlg, NULLHANDLE);
  EXPECT_EQ(g_init.count, 1);
  EXPECT_EQ(g_init.param, &data);
  EXPECT_TRUE(g_init.controlsThere);
  // Control 2 is the only one in dialog 1001 with WS_TABSTOP (0x00020000) in its style; the others
  // are statics.
  EXPECT_EQ(g_init.focusOffered, WinWindowFromID(dlg, 2));
  // A visible template is shown, and the focus goes where WM_INITDLG offered it.
  EXPECT_TRUE(WinIsWindowVisible(dlg));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 2));
  WinDestroyWindow(dlg);
}

// A picture of the start-up dialog as its template makes it, for looking at.
TEST_F(DialogTest, StartupDialogPicture) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, 1001, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  msgseq::Pump(hab);
  const std::string path = std::string(KLIV_BINARY_DIR) + "/dialog1001.png";
  ASSERT_TRUE(pm::DisplayWriteWindowPng(dlg, path));
  // Only a non-empty file is required; what the picture shows is left to the eye.
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  WinDestroyWindow(dlg);
}

}  // namespace
}  // namespace dialogtest
