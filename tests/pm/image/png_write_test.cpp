/*
 * Writes small surfaces as PNG files and checks the bytes on disk, the replacing of an older file
 * and the result of failed writes. Each test works in an empty directory of its own, so counting
 * the entries afterwards shows whether anything besides the picture was left there.
 */
#include "image/png_write.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PngWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("png_write_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name can repeat between runs, so leftovers of an earlier one are removed before the
    // entries are counted.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::vector<unsigned char> Bytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::size_t FileCount(const fs::path &d) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
  }

  fs::path dir_;
};

std::uint32_t BigEndian32(const std::vector<unsigned char> &b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

TEST_F(PngWriteTest, WritesSignatureAndSizeAndLeavesNoTemporaryFile) {
  pm::Surface surface(7, 3, pm::MakePel(10, 20, 30));
  const fs::path out = dir_ / "shot.png";
  ASSERT_TRUE(pm::WritePng(surface, out.string()));

  const auto bytes = Bytes(out);
  // The signature takes 8 bytes and the IHDR chunk 25, 33 together. The chunk's length and type
  // fill bytes 8 to 15, which puts the width at 16 and the height at 20.
  ASSERT_GT(bytes.size(), 33u);
  const std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
  EXPECT_EQ(BigEndian32(bytes, 16), 7u);  // IHDR width
  EXPECT_EQ(BigEndian32(bytes, 20), 3u);  // IHDR height
  EXPECT_EQ(FileCount(dir_), 1u);
}

TEST_F(PngWriteTest, ReplacesAnExistingFile) {
  const fs::path out = dir_ / "shot.png";
  // The temporary stream closes at the end of this statement, so the old file is complete before
  // WritePng replaces it.
  std::ofstream(out) << "old contents";
  ASSERT_TRUE(pm::WritePng(pm::Surface(2, 2), out.string()));
  EXPECT_EQ(Bytes(out)[1], 'P');
  EXPECT_EQ(FileCount(dir_), 1u);
}

TEST_F(PngWriteTest, FailuresReportFalseAndLeaveNothingBehind) {
  const fs::path out = dir_ / "shot.png";
  EXPECT_FALSE(pm::WritePng(pm::Surface(0, 5), out.string()));
  EXPECT_FALSE(pm::WritePng(pm::Surface(5, 0), out.string()));
  EXPECT_FALSE(pm::WritePng(pm::Surface(2, 2), (dir_ / "missing" / "shot.png").string()));
  // Subdirectories count as entries too, so this also shows that the missing directory was not
  // created.
  EXPECT_EQ(FileCount(dir_), 0u);
}

}  // namespace
