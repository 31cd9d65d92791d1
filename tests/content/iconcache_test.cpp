#include "content/globals.h"
#include "content/iconio.h"
#include "dbcs/dbcs.h"
#include "image/pm_icon_encode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class IconCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReleaseModel();
    const UCHAR none[2] = {0, 0};
    BuildDbcsTable(none, sizeof none);
    dir_ = fs::temp_directory_path() / ("iconcache_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "ICONS");
  }
  void TearDown() override {
    ReleaseModel();
    const UCHAR none[2] = {0, 0};
    BuildDbcsTable(none, sizeof none);
    fs::remove_all(dir_);
  }

  // A real icon file; returns its name written with backslashes.
  std::string MakeIcon(const std::string &relative) {
    pm::IconImage image = pm::BlankImage(32, 32, 4);
    std::fill(image.andMask.begin(), image.andMask.end(), BYTE{0});
    const auto file = pm::EncodePmIconFile(std::span(&image, 1));
    std::ofstream(dir_ / relative, std::ios::binary)
        .write(reinterpret_cast<const char *>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    return Backslashed(dir_ / relative);
  }
  static std::string Backslashed(const fs::path &p) {
    std::string s = p.string();
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
  }
  static int Records() {
    int n = 0;
    for (ICONS_PTR p = top_icon_ptr; p != nullptr; p = p->next) ++n;
    return n;
  }

  fs::path dir_;
};

TEST_F(IconCacheTest, DirectoriesPlayNoPartAndOnlyTheFirstNameIsLoaded) {
  const std::string first = MakeIcon("ICONS/DISK.ICO");
  const HPOINTER hptr = GetIcon(Content, first.c_str());
  ASSERT_NE(hptr, NULLHANDLE);
  // The other names do not exist: a load of either would give 0.
  EXPECT_EQ(GetIcon(Content, "D:\\OTHER\\disk.ico"), hptr);
  EXPECT_EQ(GetIcon(Content, "/elsewhere/Disk.Ico"), hptr);
  ASSERT_EQ(Records(), 1);
  EXPECT_STREQ(top_icon_ptr->name, first.c_str());
}

TEST_F(IconCacheTest, AFailedLoadIsCachedAndNotRetried) {
  const std::string missing = Backslashed(dir_ / "ICONS" / "LATER.ICO");
  EXPECT_EQ(GetIcon(Content, missing.c_str()), NULLHANDLE);
  MakeIcon("ICONS/LATER.ICO");
  EXPECT_EQ(GetIcon(Content, missing.c_str()), NULLHANDLE);
  EXPECT_EQ(GetIcon(Content, "C:\\later.ico"), NULLHANDLE);
  EXPECT_EQ(Records(), 1);
  EXPECT_EQ(top_icon_ptr->hPtr, NULLHANDLE);
}

TEST_F(IconCacheTest, NewRecordsGoInFrontAndKeepTheirOwnCopyOfTheName) {
  // An ICON record read from a binary data file serves every entry with its base name.
  ICONS_PTR stored = Content.AppendIcon(Content.Strdup("DISK.ICO"), 4242);
  EXPECT_EQ(GetIcon(Content, "E:\\APPS\\Disk.ico"), 4242u);
  EXPECT_EQ(Records(), 1);

  char name[64];
  std::strcpy(name, "E:\\APPS\\none.ico");
  EXPECT_EQ(GetIcon(Content, name), NULLHANDLE);
  std::strcpy(name, "changed");
  ASSERT_EQ(Records(), 2);
  EXPECT_STREQ(top_icon_ptr->name, "E:\\APPS\\none.ico");
  EXPECT_EQ(top_icon_ptr->next, stored);
  EXPECT_EQ(icon_ptr, stored);
}

TEST_F(IconCacheTest, BaseNames) {
  struct Case {
    const char *first;
    const char *second;
    bool same;
  };
  const Case cases[] = {
      {"disk.ico", "DISK.ICO", true},            // no separator: the whole name
      {"a\\b\\", "c\\", true},                   // ending in a separator: empty base names
      {"a\\b\\", "b", false},
      {"x\\disk.ico", "x\\disk.ic", false},
      {"x/y\\disk.ico", "x\\y/disk.ico", true},  // the last separator of either kind
  };
  for (const Case &c : cases) {
    ReleaseModel();
    GetIcon(Content, c.first);
    GetIcon(Content, c.second);
    EXPECT_EQ(Records(), c.same ? 1 : 2) << c.first << " / " << c.second;
  }
}

TEST_F(IconCacheTest, ABackslashInsideADoubleByteCharacterIsNoSeparator) {
  const UCHAR sjis[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  ASSERT_EQ(BuildDbcsTable(sjis, sizeof sjis), 1);
  // 0x95 0x5C is one character whose second byte is a backslash.
  GetIcon(Content, "icons\\\x95\x5C.ico");
  GetIcon(Content, "zz\\.ico");
  EXPECT_EQ(Records(), 2);
  GetIcon(Content, "other\\\x95\x5C.ICO");
  EXPECT_EQ(Records(), 2);
}

// Records that the binary reader appends at the tail between lookups are
// found by the next one; a cache emptied for a new run, or a model released,
// finds nothing of before.
TEST_F(IconCacheTest, RecordsAppendedBetweenLookupsAreFound) {
  auto Append = [](const char *name, HPOINTER hptr) { Content.AppendIcon(Content.Strdup(name), hptr); };
  Append("DISK.ICO", 0x71000001);
  Append("disk.ico", 0x71000002);  // the first record of a base name serves it
  EXPECT_EQ(GetIcon(Content, "E:\\APPS\\Disk.ico"), 0x71000001u);
  EXPECT_EQ(GetIcon(Content, "C:\\none\\NEW.ICO"), NULLHANDLE);
  Append("TAPE.ICO", 0x71000003);
  EXPECT_EQ(GetIcon(Content, "x\\tape.ico"), 0x71000003u);
  EXPECT_EQ(Records(), 4);

  Content.ClearIcons();  // a new run
  Append("TAPE.ICO", 0x71000004);
  EXPECT_EQ(GetIcon(Content, "tape.ico"), 0x71000004u);
  EXPECT_EQ(GetIcon(Content, "disk.ico"), NULLHANDLE);

  ReleaseModel();
  Append("DISK.ICO", 0x71000005);
  EXPECT_EQ(GetIcon(Content, "disk.ico"), 0x71000005u);
}

}  // namespace
