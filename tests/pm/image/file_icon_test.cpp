/*
 * Checks how icon files and pointer resources become pointer handles, and how handles turn back
 * into images. The file tests write encoded images to a directory of their own, load them by name
 * and read the pels through FindPointer, which looks up the object behind a handle. The resource
 * tests register encoded bytes under a module number and load them by id. The last group goes
 * straight from an image to a pointer and back, comparing pels and both masks.
 */
#include "core/resources.h"
#include "gpi/pointer.h"
#include "icon_files.h"
#include "image/icon_pointer.h"
#include "image/pm_icon_encode.h"
#include "image/png_write.h"

#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace icon_files;
using pm::IconImage;
using pm::MakePel;

// One colour per member size, so that the pels tell which member was taken;
// pel (0, 0) transparent and pel (1, 0) inverted.
IconImage Marked(LONG side, USHORT bitCount, pm::Pel colour) {
  IconImage image = Picture(side, side, bitCount, [&](LONG, LONG) { return colour; });
  // AND 1 with XOR 0 leaves the screen as it is, and AND 1 with XOR 1 inverts it. The colour under
  // a set AND bit is 0, which is also what the round trip tests expect to get back.
  image.andMask[image.Index(0, 0)] = 1;
  image.pels[image.Index(0, 0)] = 0;
  image.andMask[image.Index(1, 0)] = 1;
  image.xorMask[image.Index(1, 0)] = 1;
  image.pels[image.Index(1, 0)] = 0;
  return image;
}

// Gives each test its own directory and the system icon size, which the expected results are
// computed from.
class FileIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed and the test's name make up the directory name. Whatever an earlier run left under
    // that name is removed first.
    dir_ = fs::temp_directory_path() / ("file_icon_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "Icons");
    iconSize_ = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string &name, const Bytes &bytes) {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of the statement, so the file is complete when its
    // path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p.string();
  }

  fs::path dir_;
  LONG iconSize_ = 0;
};

TEST_F(FileIconTest, TakesTheMemberOfTheSystemIconSize) {
  // The file below holds members of 32 and 40 pels, so the expected colour is only defined for
  // these two system sizes.
  ASSERT_TRUE(iconSize_ == 40 || iconSize_ == 32);
  const IconImage members[] = {Marked(32, 4, MakePel(0, 0, 255)), Marked(40, 4, MakePel(255, 0, 0)),
                               Marked(20, 1, MakePel(255, 255, 255))};
  const auto file = pm::EncodePmIconFile(members);
  // The .dat name gives no hint of an icon, so the file has to be recognised by its content.
  const HPOINTER hptr = WinLoadFileIcon(Write("Icons/app.dat", file.bytes).c_str(), FALSE);
  ASSERT_NE(hptr, NULLHANDLE);
  const pm::Pointer *p = pm::FindPointer(hptr);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->cx, iconSize_);
  ASSERT_EQ(p->cy, iconSize_);
  // Pel (5, 5) lies clear of the two marked pels and carries the colour of the member taken.
  EXPECT_EQ(p->picture.Color(5, 5), iconSize_ == 40 ? MakePel(255, 0, 0) : MakePel(0, 0, 255));
  EXPECT_EQ(p->picture.And(0, 0), true);
  EXPECT_EQ(p->picture.Xor(0, 0), false);
  EXPECT_EQ(p->picture.And(1, 0), true);
  EXPECT_EQ(p->picture.Xor(1, 0), true);
  EXPECT_EQ(p->picture.And(2, 0), false);

  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
  EXPECT_EQ(info.fPointer, FALSE);
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(info.hbmColor, &header));
  EXPECT_EQ(header.cBitCount, 4);  // a 16-colour member stays a 16-colour icon
  EXPECT_TRUE(WinFreeFileIcon(hptr));
  // The first call ended the handle, so freeing it again is refused.
  EXPECT_FALSE(WinFreeFileIcon(hptr));
}

// The loader thread has no message queue and never initialised the window system.
TEST_F(FileIconTest, LoadsOnAThreadWithoutAnAnchorBlock) {
  const IconImage member = Marked(40, 4, MakePel(1, 2, 3));
  const std::string path = Write("Icons/thread.ico", pm::EncodePmIconFile(std::span(&member, 1)).bytes);
  HPOINTER hptr = NULLHANDLE;
  // The join comes before hptr is read, so the main thread sees the handle the loader stored. The
  // pointer must then be usable outside the thread that made it.
  std::thread loader([&] { hptr = WinLoadFileIcon(path.c_str(), FALSE); });
  loader.join();
  ASSERT_NE(hptr, NULLHANDLE);
  EXPECT_NE(pm::FindPointer(hptr), nullptr);
  WinFreeFileIcon(hptr);
}

TEST_F(FileIconTest, LargerPicturesAreScaledDownByContentNotName) {
  // A PNG named like an icon file, twice the icon size, in 2 x 2 checks of
  // black and white: every result pel averages one check to mid-grey.
  pm::Surface checks(2 * iconSize_, 2 * iconSize_);
  // Pels alternate in both directions, so each 2 x 2 block has two white and two black ones. Their
  // mean, 510 / 4 = 127.5, rounds up to the 128 expected below.
  for (LONG y = 0; y < checks.Height(); ++y)
    for (LONG x = 0; x < checks.Width(); ++x) checks.At(x, y) = (x + y) % 2 ? MakePel(255, 255, 255) : 0;
  const fs::path png = dir_ / "Icons" / "checks.ico";
  ASSERT_TRUE(pm::WritePng(checks, png.string()));
  const HPOINTER hptr = WinLoadFileIcon(png.string().c_str(), FALSE);
  ASSERT_NE(hptr, NULLHANDLE);
  const pm::Pointer *p = pm::FindPointer(hptr);
  ASSERT_EQ(p->cx, iconSize_);
  for (LONG y = 0; y < p->cy; ++y)
    for (LONG x = 0; x < p->cx; ++x) {
      ASSERT_EQ(p->picture.Color(x, y), MakePel(128, 128, 128)) << x << "," << y;
      // Scaling may not bring in transparency that the picture did not have.
      ASSERT_EQ(p->picture.And(x, y), false);
    }
}

TEST_F(FileIconTest, IcoFilesAndPlatformStyleNames) {
  const std::string path = Write("Icons/Tool.ICO", IcoFile({IcoBitmapMember(4)}));
  // Backslashes and another case reach the same file.
  std::string name = (dir_ / "icons" / "tool.ico").string();
  std::replace(name.begin(), name.end(), '/', '\\');
  const HPOINTER hptr = WinLoadFileIcon(name.c_str(), FALSE);
  ASSERT_NE(hptr, NULLHANDLE) << name;
  const pm::Pointer *p = pm::FindPointer(hptr);
  ASSERT_EQ(p->cx, iconSize_);  // 4 x 2 centred on the icon
  // For an icon of 40 pels the picture starts at (40 - 4) / 2 = 18 across and (40 - 2) / 2 = 19
  // up; for 32 pels it is 14 and 15.
  const LONG left = (iconSize_ - 4) / 2, bottom = (iconSize_ - 2) / 2;
  EXPECT_EQ(p->picture.And(left, bottom), true);
  EXPECT_EQ(p->picture.Color(left + 1, bottom), MakePel(16, 0, 239));
  // The area around the small picture is filled with transparent pels.
  EXPECT_EQ(p->picture.And(0, 0), true);
}

// A missing file, an empty one, plain text, a directory, a pipe, an empty name and a null name all
// give 0 from the same call.
TEST_F(FileIconTest, NoIconGivesZero) {
  EXPECT_EQ(WinLoadFileIcon((dir_ / "missing.ico").string().c_str(), FALSE), NULLHANDLE);
  EXPECT_EQ(WinLoadFileIcon(Write("empty.ico", {}).c_str(), FALSE), NULLHANDLE);
  Bytes text;
  PutText(text, "ITEM \"x\" \"\" \"y\" \"z\"\n");
  EXPECT_EQ(WinLoadFileIcon(Write("text.ico", text).c_str(), FALSE), NULLHANDLE);
  EXPECT_EQ(WinLoadFileIcon(dir_.string().c_str(), FALSE), NULLHANDLE);
  // A pipe with no writer would block an ordinary open for ever.
  const fs::path fifo = dir_ / "pipe.ico";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WinLoadFileIcon(fifo.string().c_str(), FALSE), NULLHANDLE);
  EXPECT_EQ(WinLoadFileIcon("", FALSE), NULLHANDLE);
  EXPECT_EQ(WinLoadFileIcon(nullptr, FALSE), NULLHANDLE);
}

// Prefetched files come back as their own pictures in whatever order they are
// asked for, a missing one as 0, wherever the workers had got to.
TEST_F(FileIconTest, PrefetchedIconsKeepTheOrderOfTheCalls) {
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    // Each file has its own first colour component, 0 to 110 in steps of 10, so a picture
    // delivered for the wrong name shows.
    const IconImage member = Marked(iconSize_, 8, MakePel(static_cast<BYTE>(10 * i), 0, 0));
    names.push_back(Write("i" + std::to_string(i) + ".ico", pm::EncodePmIconFile(std::span(&member, 1)).bytes));
  }
  names.push_back((dir_ / "missing.ico").string());
  // These pointers lead into the strings of names, so names may not grow from here on: a
  // reallocation can move the characters of short strings.
  std::vector<PCSZ> pointers;
  for (const std::string &n : names) pointers.push_back(n.c_str());
  WinPrefetchFileIcons(pointers.data(), static_cast<ULONG>(pointers.size()));

  std::vector<HPOINTER> handles;
  // The names are asked for last to first. The condition tests k before lowering it, so the
  // unsigned counter stops after index 0 without wrapping.
  for (std::size_t k = names.size(); k-- > 0;) handles.push_back(WinLoadFileIcon(names[k].c_str(), FALSE));
  EXPECT_EQ(handles.front(), NULLHANDLE);
  for (std::size_t k = 1; k < handles.size(); ++k) {
    // Of the 13 names, handles[0] belongs to the missing file. handles[1] is then file 11 and
    // handles[12] file 0.
    const int i = static_cast<int>(names.size() - 1 - k);
    const pm::Pointer *p = pm::FindPointer(handles[k]);
    ASSERT_NE(p, nullptr) << i;
    EXPECT_EQ(p->picture.Color(5, 5), MakePel(static_cast<BYTE>(10 * i), 0, 0)) << i;
  }
  // A second call for a name is an ordinary load of its own.
  const HPOINTER again = WinLoadFileIcon(names[0].c_str(), FALSE);
  // handles.back() is the first load of names[0], so the two handles stand for the same file and
  // must still differ.
  EXPECT_NE(again, handles.back());
  EXPECT_NE(pm::FindPointer(again), nullptr);
  for (HPOINTER h : handles) WinDestroyPointer(h);
  WinDestroyPointer(again);
}

TEST(LoadPointer, DecodesThePointerResourceOfAModule) {
  IconImage arrow = Marked(32, 4, MakePel(0, 128, 0));
  arrow.fPointer = TRUE;
  arrow.xHotspot = 1;
  arrow.yHotspot = 30;
  // The entries below point into these bytes, so they are static and outlive the test along with
  // the registration.
  static const auto file = pm::EncodePmIconFile(std::span(&arrow, 1));
  // These bytes form no valid pointer, so id 6 exists as a resource but fails to decode, while id
  // 9 is not registered at all.
  static const Bytes junk(40, std::byte{7});
  static const pm::ResourceEntry entries[] = {
      {pm::ResourceType::Pointer, 5, file.bytes.data(), file.bytes.size()},
      {pm::ResourceType::Pointer, 6, junk.data(), junk.size()},
  };
  constexpr HMODULE kModule = 77;
  pm::RegisterResources(kModule, entries);

  const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, kModule, 5);
  ASSERT_NE(hptr, NULLHANDLE);
  POINTERINFO info{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &info));
  EXPECT_EQ(info.fPointer, TRUE);
  const LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXPOINTER);
  // The picture is centred, not stretched, on the system pointer size, and the hotspot moves with
  // it. For a size of 40 the shift is 4, which takes (1, 30) to (5, 34).
  const LONG shift = (size - 32) / 2;
  EXPECT_EQ(info.xHotspot, 1 + shift);
  EXPECT_EQ(info.yHotspot, 30 + shift);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, kModule, 6), NULLHANDLE);
  EXPECT_EQ(WinLoadPointer(HWND_DESKTOP, kModule, 9), NULLHANDLE);
  EXPECT_TRUE(WinDestroyPointer(hptr));
}

// The program's own pointers come from its resources, at the system icon size.
TEST(LoadPointer, ProgramPointersFitTheDisplay) {
  const LONG size = WinQuerySysValue(HWND_DESKTOP, SV_CXICON);
  // Each of these ids must give an icon rather than a pointer, with its hotspot in the middle.
  for (ULONG id : {1u, 1006u, 1007u}) {
    const HPOINTER hptr = WinLoadPointer(HWND_DESKTOP, 0, id);
    ASSERT_NE(hptr, NULLHANDLE) << id;
    const pm::Pointer *p = pm::FindPointer(hptr);
    EXPECT_EQ(p->cx, size) << id;
    EXPECT_EQ(p->cy, size) << id;
    EXPECT_EQ(p->info.fPointer, FALSE) << id;
    EXPECT_EQ(p->info.xHotspot, size / 2) << id;
    EXPECT_EQ(p->info.yHotspot, size / 2) << id;
    WinDestroyPointer(hptr);
  }
}

TEST(PointerImage, PointersEncodeBackToTheirPicture) {
  IconImage picture = Marked(16, 4, MakePel(10, 20, 30));
  // A second colour away from the marked corner makes a shifted or flipped picture show up in the
  // comparison.
  picture.pels[picture.Index(7, 7)] = MakePel(200, 100, 0);
  const HPOINTER hptr = pm::PointerFromImage(picture);
  ASSERT_NE(hptr, NULLHANDLE);
  const auto back = pm::ImageFromPointer(hptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bitCount, 4);
  EXPECT_EQ(back->pels, picture.pels);
  EXPECT_EQ(back->andMask, picture.andMask);
  EXPECT_EQ(back->xorMask, picture.xorMask);
  const auto file = pm::EncodePointerIconFile(hptr);
  ASSERT_TRUE(file) << file.error;
  EXPECT_FALSE(pm::EncodePointerIconFile(NULLHANDLE));
  // No pointer was made under this number, so the lookup must give nothing instead of another
  // picture.
  EXPECT_FALSE(pm::ImageFromPointer(hptr + 12345));
  WinDestroyPointer(hptr);
}

// The picture is kept in the fewest bits that hold its colours and gives back
// every pel, mask and colour, up to more colours than an index can name.
TEST(PointerImage, EveryColourDepthKeepsThePicture) {
  struct Case {
    int colours;
    USHORT bits;
  } cases[] = {{2, 1}, {16, 4}, {200, 8}, {300, 24}};
  for (const Case &c : cases) {
    // The image declares 8 bits in every case, so the depth checked below has to come from
    // counting the colours. The 400 pels are enough for all 300 colours of the last case.
    IconImage picture = Picture(20, 20, 8, [&](LONG x, LONG y) {
      const int n = (y * 20 + x) % c.colours;
      // The index is split over two components so that it stays unique above 255: 299 becomes 43
      // and 1.
      return MakePel(static_cast<BYTE>(n), static_cast<BYTE>(n >> 8), 7);
    });
    // The masked pels hold 0, which is none of the drawn colours, as those all have 7 in the third
    // component. It must not count as one: 16 colours and this one would make 17, too many for 4
    // bits.
    picture.andMask[picture.Index(3, 4)] = 1;
    picture.pels[picture.Index(3, 4)] = 0;
    picture.andMask[picture.Index(19, 19)] = 1;
    picture.xorMask[picture.Index(19, 19)] = 1;
    picture.pels[picture.Index(19, 19)] = 0;
    const HPOINTER hptr = pm::PointerFromImage(picture);
    ASSERT_NE(hptr, NULLHANDLE) << c.colours;
    EXPECT_EQ(pm::FindPointer(hptr)->picture.ColorBits(), c.bits) << c.colours;
    const auto back = pm::ImageFromPointer(hptr);
    ASSERT_TRUE(back) << c.colours;
    EXPECT_EQ(back->pels, picture.pels) << c.colours;
    EXPECT_EQ(back->andMask, picture.andMask) << c.colours;
    EXPECT_EQ(back->xorMask, picture.xorMask) << c.colours;
    WinDestroyPointer(hptr);
  }
}

// A pointer made from pels keeps no bitmaps until they are asked for; then it
// has one pair, the same on every query, and destroying it deletes them.
TEST(PointerImage, BitmapsAreMadeOnceWhenFirstAskedFor) {
  IconImage picture = Marked(8, 8, MakePel(10, 20, 30));
  const HPOINTER hptr = pm::PointerFromImage(picture);
  ASSERT_NE(hptr, NULLHANDLE);
  // This has to come before the first WinQueryPointerInfo, since that query is what creates the
  // bitmaps.
  EXPECT_EQ(pm::FindPointer(hptr)->info.hbmPointer, NULLHANDLE);
  POINTERINFO first{}, second{};
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &first));
  ASSERT_TRUE(WinQueryPointerInfo(hptr, &second));
  EXPECT_NE(first.hbmPointer, NULLHANDLE);
  EXPECT_NE(first.hbmColor, NULLHANDLE);
  EXPECT_EQ(first.hbmPointer, second.hbmPointer);
  EXPECT_EQ(first.hbmColor, second.hbmColor);
  BITMAPINFOHEADER2 header{};
  header.cbFix = sizeof header;
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(first.hbmPointer, &header));
  // The mask bitmap holds the AND and XOR masks one above the other, so a picture 8 pels high
  // gives 2 x 8 = 16 rows.
  EXPECT_EQ(header.cy, 16u);
  ASSERT_TRUE(GpiQueryBitmapInfoHeader(first.hbmColor, &header));
  // The colour bitmap takes the depth the image declared, 8, although so few colours would fit in
  // less.
  EXPECT_EQ(header.cBitCount, 8);
  EXPECT_TRUE(WinDestroyPointer(hptr));
  // The pointer owns the bitmaps it handed out, so a caller may not use these handles after
  // destroying it.
  EXPECT_FALSE(GpiQueryBitmapInfoHeader(first.hbmColor, &header));
}

}  // namespace
