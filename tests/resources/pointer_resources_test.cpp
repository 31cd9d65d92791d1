// The program's pointers: members as the notebook's displays expect them.
#include "core/resources.h"
#include "image/pm_icon_decode.h"

#include <pm/gpi.h>
#include <pm/icon.h>

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Member = std::tuple<LONG, LONG, USHORT>;  // width, height, bits per pel

// Decodes the stored resource itself instead of loading a pointer, so the result lists each image
// in file order with its own depth, whatever the display would pick. A decode error is reported
// but does not stop the calling test.
std::vector<Member> Members(ULONG id) {
  pm::DecodedIcons icons = pm::DecodePmIconFile(pm::FindResource(0, pm::ResourceType::Pointer, id));
  EXPECT_TRUE(icons) << icons.error;
  std::vector<Member> members;
  for (const pm::IconImage &image : icons.images) members.emplace_back(image.cx, image.cy, image.bitCount);
  return members;
}

// The sizes of scale 1, then twice and three times the larger one.
TEST(PointerResources, MembersInStoredOrder) {
  EXPECT_EQ(Members(1),
            (std::vector<Member>{{32, 32, 4}, {40, 40, 4}, {20, 20, 1}, {16, 16, 1}, {80, 80, 8}, {120, 120, 8}}));
  EXPECT_EQ(Members(1006), (std::vector<Member>{{32, 32, 4}, {40, 40, 8}, {80, 80, 8}, {120, 120, 8}}));
  EXPECT_EQ(Members(1007), (std::vector<Member>{{32, 32, 4}, {40, 40, 4}, {80, 80, 8}, {120, 120, 8}}));
}

// Each of the three ids stores a 40 x 40 member, though not in first place, so a load that simply
// took the first image would give 32 here.
TEST(PointerResources, LoadedAtTheSystemIconSize) {
  for (ULONG id : {1u, 1006u, 1007u}) {
    HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0, id);
    ASSERT_NE(hptr, NULLHANDLE) << id;
    POINTERINFO info{};
    ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
    BITMAPINFOHEADER2 mask{};
    // The query reads cbFix to learn how much of the structure it may fill, so it must be set
    // first.
    mask.cbFix = sizeof mask;
    ASSERT_TRUE(GpiQueryBitmapInfoHeader(info.hbmPointer, &mask));
    EXPECT_EQ(mask.cx, 40u) << id;  // the default desktop is 1024 x 768
    // A pointer's mask bitmap stacks the AND and XOR masks, so it is twice the image height: 2 *
    // 40 = 80.
    EXPECT_EQ(mask.cy, 80u) << id;
    EXPECT_EQ(info.xHotspot, 20) << id;
    EXPECT_EQ(info.yHotspot, 20) << id;
  }
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, 0, 4711), NULLHANDLE);
}

}  // namespace
