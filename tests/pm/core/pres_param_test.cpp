// Presentation parameters: inheritance, notification, colour indexes, and the
// font that a window's presentation space carries.
#include "window_fixture.h"

#include "gpi/ps.h"

#include <cstring>
#include <string>

namespace coretest {
namespace {

using msgseq::Mp1;
using msgseq::Sent;
using msgseq::Window;

// Sets, queries and removes presentation parameters on live windows, and checks the values read
// back as well as the WM_PRESPARAMCHANGED messages recorded in the fixture's sequence. Fonts are
// read through QueryFont, which returns an empty string when the query copies nothing, so a
// missing font can be compared like a value. The last two tests follow the same data further: one
// hands in a parameter block at window creation, the other checks that an inherited font reaches
// the presentation space.
std::string QueryFont(HWND hwnd, ULONG fs = 0) {
  char buf[100] = {};
  ULONG id = 0;
  ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, &id, sizeof buf, buf, fs);
  if (n == 0) return "";
  EXPECT_EQ(id, PP_FONTNAMESIZE);
  return std::string(buf);
}

TEST_F(WindowTest, ParametersAreInheritedAlongTheOwnerChainAndChangesAreTold) {
  HWND dialog = Top(0, 0, 100, 100);
  HWND label = Child(dialog, 1008, 0, 0, 10, 10);
  HWND list = Child(dialog, 1002, 0, 0, 10, 10);
  // An owned window elsewhere inherits from its owner, not its parent.
  HWND owned = WinCreateWindow(HWND_DESKTOP, "TestWindow", nullptr, 0, 0, 0, 10, 10, list, HWND_TOP, 5, nullptr,
                               nullptr);
  Settle();
  const char font[] = "18.Helv.Bold";
  // The size counts the terminating zero, 13 bytes for these 12 characters, so a query gives back
  // a complete C string.
  ASSERT_TRUE(WinSetPresParam(dialog, PP_FONTNAMESIZE, sizeof font, const_cast<char *>(font)));
  // The setter is told first and the owned window last, since it hangs below list. The two middle
  // entries name no window, so label and list may come in either order.
  EXPECT_TRUE(msgseq::Matches(sequence, {
      {WM_PRESPARAMCHANGED, Sent | Window | Mp1, MPFROMLONG(PP_FONTNAMESIZE), MPVOID, dialog},
      {WM_PRESPARAMCHANGED, Sent | Mp1, MPFROMLONG(PP_FONTNAMESIZE)},
      {WM_PRESPARAMCHANGED, Sent | Mp1, MPFROMLONG(PP_FONTNAMESIZE)},
      {WM_PRESPARAMCHANGED, Sent | Window | Mp1, MPFROMLONG(PP_FONTNAMESIZE), MPVOID, owned},
  }));
  EXPECT_EQ(QueryFont(label), "18.Helv.Bold");
  EXPECT_EQ(QueryFont(owned), "18.Helv.Bold");
  EXPECT_EQ(QueryFont(label, QPF_NOINHERIT), "");
  // A window with its own value keeps it, and its heirs follow it.
  const char own[] = "8.Helv";
  WinSetPresParam(list, PP_FONTNAMESIZE, sizeof own, const_cast<char *>(own));
  // Drops the notices caused by giving list its own font, so the loop below sees just those of the
  // second change to the dialog.
  sequence.Clear();
  WinSetPresParam(dialog, PP_FONTNAMESIZE, sizeof font, const_cast<char *>(font));
  for (const msgseq::Received &r : sequence.Messages()) {
    EXPECT_NE(r.hwnd, list);
    EXPECT_NE(r.hwnd, owned);
  }
  EXPECT_EQ(QueryFont(owned), "8.Helv");
  ASSERT_TRUE(WinRemovePresParam(list, PP_FONTNAMESIZE));
  EXPECT_EQ(QueryFont(owned), "18.Helv.Bold");
  // Only an own value can be removed. The inherited font is still visible here, yet there is
  // nothing left to take away.
  EXPECT_FALSE(WinRemovePresParam(list, PP_FONTNAMESIZE));
}

TEST_F(WindowTest, QueriesCopyWhatFitsAndTurnColourIndexesIntoRgb) {
  HWND top = Top(0, 0, 10, 10);
  LONG index = CLR_PALEGRAY;
  ASSERT_TRUE(WinSetPresParam(top, PP_BACKGROUNDCOLORINDEX, sizeof index, &index));
  LONG value = 0;
  ULONG id = 0;
  EXPECT_EQ(WinQueryPresParam(top, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &id, sizeof value, &value,
                              QPF_ID2COLORINDEX),
            sizeof value);
  // The id tells which of the two parameters was found. It stays the index parameter even though
  // the value comes back as RGB.
  EXPECT_EQ(id, PP_BACKGROUNDCOLORINDEX);
  EXPECT_EQ(value, 0xCCCCCC);
  LONG rgb = 0x123456;
  WinSetPresParam(top, PP_BACKGROUNDCOLOR, sizeof rgb, &rgb);
  // The first id wins when the window has both.
  EXPECT_EQ(WinQueryPresParam(top, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &id, sizeof value, &value,
                              QPF_ID2COLORINDEX),
            sizeof value);
  EXPECT_EQ(id, PP_BACKGROUNDCOLOR);
  EXPECT_EQ(value, 0x123456);
  const char longName[] = "12.Times New Roman.Bold.Italic";
  WinSetPresParam(top, PP_FONTNAMESIZE, sizeof longName, const_cast<char *>(longName));
  // The query is told of 5 bytes, so the sixth is a guard that shows a write past the given size.
  char small[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(WinQueryPresParam(top, PP_FONTNAMESIZE, 0, nullptr, 5, small, 0), 5u);
  EXPECT_EQ(small[5], 'x');
  EXPECT_EQ(WinQueryPresParam(top, PP_FOREGROUNDCOLOR, 0, &id, sizeof value, &value, 0), 0u);
  // A length without data is refused.
  EXPECT_FALSE(WinSetPresParam(top, PP_FONTNAMESIZE, 5, nullptr));
}

TEST_F(WindowTest, CreationParametersAreTakenAndBadOnesIgnored) {
  // Two records, the second claiming more bytes than the block holds.
  alignas(4) BYTE block[64] = {};
  ULONG words[] = {8 + 7 + 8 + 100 - 100 + 8, PP_FONTNAMESIZE, 7};
  std::memcpy(block, words, sizeof words);
  // Offset 12 is the 4-byte total plus the 8-byte record header of id and length. The 7 bytes
  // include the terminating zero.
  std::memcpy(block + 12, "9.Helv", 7);
  ULONG second[] = {PP_FOREGROUNDCOLOR, 1000};
  // The second record starts right after the text, at 4 + 8 + 7 = 19. That is not a multiple of 4,
  // hence memcpy and not a ULONG store.
  std::memcpy(block + 19, second, sizeof second);
  ULONG total = 8 + 7 + 8;
  // The total leaves out its own 4 bytes: 8 + 7 for the first record and 8 for the header of the
  // second give 23, so no data follows that header.
  std::memcpy(block, &total, sizeof total);
  HWND top = WinCreateWindow(HWND_DESKTOP, "TestWindow", nullptr, 0, 0, 0, 10, 10, NULLHANDLE, HWND_TOP, 1,
                             nullptr, block);
  ASSERT_NE(top, NULLHANDLE);
  EXPECT_EQ(QueryFont(top), "9.Helv");
  LONG value = 0;
  EXPECT_EQ(WinQueryPresParam(top, PP_FOREGROUNDCOLOR, 0, nullptr, sizeof value, &value, 0), 0u);
}

TEST_F(WindowTest, AWindowsPresentationSpaceUsesItsInheritedFont) {
  HWND top = Top(0, 0, 50, 50);
  HWND child = Child(top, 1, 0, 0, 10, 10);
  const char font[] = "18.Helv.Bold";
  WinSetPresParam(top, PP_FONTNAMESIZE, sizeof font, const_cast<char *>(font));
  // A second top-level window without a font of its own supplies the metrics to compare with.
  HPS plain = WinGetPS(Top(60, 0, 10, 10));
  HPS hps = WinGetPS(child);
  ASSERT_NE(hps, NULLHANDLE);
  // The metrics are held by reference, so both presentation spaces must stay open until the
  // comparison is done.
  const pm::FontMetricsData &inherited = pm::FindPresSpace(hps)->attrs.font.Metrics();
  const pm::FontMetricsData &standard = pm::FindPresSpace(plain)->attrs.font.Metrics();
  EXPECT_GT(inherited.emHeight, standard.emHeight);
  WinReleasePS(hps);
  WinReleasePS(plain);
}

}  // namespace
}  // namespace coretest
