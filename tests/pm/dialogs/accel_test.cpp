// Accelerator tables: which keys become which commands, and handles that are
// no longer good.
#include "dialog_fixture.h"

namespace dialogtest {
namespace {

// Builds a WM_CHAR message as the queue would deliver it: key flags, a repeat count of 1 and no
// scan code in mp1, character and virtual key in mp2. The window handle is a mere number, there to
// show whether translation replaced it.
QMSG Char(USHORT fs, USHORT character, USHORT vk = 0) {
  QMSG q{};
  q.hwnd = 0x1234;
  q.msg = WM_CHAR;
  q.mp1 = MPFROMSH2CH(fs, 1, 0);
  q.mp2 = MPFROM2SHORT(character, vk);
  return q;
}

TEST_F(DialogTest, AcceleratorKeysBecomeCommands) {
  // ACCELTABLE already contains one ACCEL, so three more make room for the four entries.
  ACCELTABLE *table = reinterpret_cast<ACCELTABLE *>(new char[sizeof(ACCELTABLE) + 3 * sizeof(ACCEL)]);
  table->cAccel = 4;
  table->codepage = 437;
  table->aaccel[0] = {AF_CHAR | AF_CONTROL, 'F', 6552};
  table->aaccel[1] = {AF_CHAR | AF_CONTROL, 'f', 6552};
  table->aaccel[2] = {AF_VIRTUALKEY | AF_SHIFT, VK_F3, 33};
  table->aaccel[3] = {AF_VIRTUALKEY | AF_SYSCOMMAND, VK_F4, 44};
  HACCEL created = WinCreateAccelTable(hab, table);
  // Freed before the handle is used, so the accelerator table must not depend on this memory.
  delete[] reinterpret_cast<char *>(table);
  HACCEL loaded = WinLoadAccelTable(hab, 0, 6553);
  ASSERT_NE(created, NULLHANDLE);
  ASSERT_NE(loaded, NULLHANDLE);

  struct Case {
    const char *name;
    HACCEL table;
    QMSG in;
    ULONG msg;  // 0: not translated
    USHORT cmd;
  };
  const USHORT ctrlChar = KC_CHAR | KC_CTRL, vkey = KC_VIRTUALKEY | KC_SCANCODE;
  // Shift is overlooked for character keys, where the character itself tells the case, but must
  // match for virtual keys: F3 alone does not fire the Shift+F3 entry. An extra Alt or a key
  // release prevents a match.
  const Case cases[] = {
      {"Ctrl+F from the resource", loaded, Char(ctrlChar | KC_SHIFT, 'F'), WM_COMMAND, 6552},
      {"Ctrl+f from the resource", loaded, Char(ctrlChar, 'f'), WM_COMMAND, 6552},
      {"f alone", loaded, Char(KC_CHAR, 'f'), 0, 0},
      {"Ctrl+Alt+f", loaded, Char(ctrlChar | KC_ALT, 'f'), 0, 0},
      {"Ctrl+f released", loaded, Char(ctrlChar | KC_KEYUP, 'f'), 0, 0},
      {"Ctrl+g", loaded, Char(ctrlChar, 'g'), 0, 0},
      {"Shift+F3", created, Char(vkey | KC_SHIFT, 0, VK_F3), WM_COMMAND, 33},
      {"F3 without Shift", created, Char(vkey, 0, VK_F3), 0, 0},
      {"F4 as a system command", created, Char(vkey, 0, VK_F4), WM_SYSCOMMAND, 44},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Translation rewrites the message in place, so it works on a copy.
    QMSG q = c.in;
    BOOL done = WinTranslateAccel(hab, 0x5678, c.table, &q);
    EXPECT_EQ(done != FALSE, c.msg != 0);
    // A key that matches no entry must leave the message as it was, ready for normal dispatch.
    if (c.msg == 0) {
      EXPECT_EQ(q.msg, WM_CHAR);
      EXPECT_EQ(q.hwnd, 0x1234u);
      continue;
    }
    EXPECT_EQ(q.msg, c.msg);
    // The command goes to the window passed to WinTranslateAccel, not to the one that had the key.
    EXPECT_EQ(q.hwnd, 0x5678u);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), c.cmd);
    EXPECT_EQ(SHORT1FROMMP(q.mp2), CMDSRC_ACCELERATOR);
  }
  WinDestroyAccelTable(created);
  WinDestroyAccelTable(loaded);
}

TEST_F(DialogTest, AcceleratorHandlesThatAreGoneAreRefused) {
  EXPECT_EQ(WinLoadAccelTable(hab, 0, 4242), NULLHANDLE);
  EXPECT_EQ(WinCreateAccelTable(hab, nullptr), NULLHANDLE);
  HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, 1010, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  HACCEL table = WinLoadAccelTable(hab, 0, 6553);
  EXPECT_TRUE(WinSetAccelTable(hab, table, dlg));
  EXPECT_EQ(WinQueryAccelTable(hab, dlg), table);
  EXPECT_TRUE(WinDestroyAccelTable(table));
  // Destroying the table also ends its use by the dialog, which no longer reports it.
  EXPECT_EQ(WinQueryAccelTable(hab, dlg), NULLHANDLE);
  EXPECT_FALSE(WinDestroyAccelTable(table));
  EXPECT_FALSE(WinSetAccelTable(hab, table, dlg));
  QMSG q = Char(KC_CHAR | KC_CTRL, 'f');
  EXPECT_FALSE(WinTranslateAccel(hab, dlg, table, &q));
  // The table is freshly loaded and valid here, so the refusal comes from the window handle.
  EXPECT_FALSE(WinSetAccelTable(hab, WinLoadAccelTable(hab, 0, 6553), 0x10FFFFFF));
  WinDestroyWindow(dlg);
}

}  // namespace
}  // namespace dialogtest
