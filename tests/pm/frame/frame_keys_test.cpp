#include "frame_fixture.h"

namespace frametest {
namespace {

// A frame inside another window, as a dialog that serves as a notebook page,
// leaves Alt+F4 to its owner: the program closes, the page stays.
TEST_F(FrameTest, AltF4InAFrameWithinAWindowGoesToItsOwner) {
  HWND main = MainFrame();
  ASSERT_NE(main, NULLHANDLE);
  FRAMECDATA fcd{sizeof(FRAMECDATA), 0, 0, 0};
  HWND page = WinCreateWindow(hwndClient, WC_FRAME, "Page", WS_VISIBLE, 0, 0, 100, 100, hwndClient, HWND_TOP,
                              1010, &fcd, nullptr);
  ASSERT_NE(page, NULLHANDLE);
  ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, page));
  client.Clear();
  WinSendMsg(page, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_ALT, 1, 0), MPFROM2SHORT(0, VK_F4));
  bool quit = false;
  msgseq::Pump(hab, 10000, &quit);
  EXPECT_TRUE(WinIsWindow(hab, page));
  EXPECT_TRUE(client.Contains(WM_CLOSE));
  EXPECT_TRUE(quit);
  WinDestroyWindow(main);
}

}  // namespace
}  // namespace frametest
