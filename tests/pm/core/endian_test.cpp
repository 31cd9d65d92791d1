// The one little-endian codec every file format goes through.
#include <pm/endian.h>

#include <gtest/gtest.h>

#include <array>

namespace {

// Loads a byte array as 16 and 32 bits, then stores back into a second array. The top byte 0xF2
// has its high bit set, so a sign-extending load would fail.
TEST(LittleEndian, LowByteFirstBothWays) {
  const std::array<std::byte, 4> bytes{std::byte{0x78}, std::byte{0x56}, std::byte{0x34}, std::byte{0xF2}};
  EXPECT_EQ(pm::LoadLE16(bytes.data()), 0x5678u);
  EXPECT_EQ(pm::LoadLE16(bytes.data() + 2), 0xF234u);
  EXPECT_EQ(pm::LoadLE32(bytes.data()), 0xF2345678u);
  std::array<std::byte, 4> out{};
  pm::StoreLE32(out.data(), 0xF2345678u);
  EXPECT_EQ(out, bytes);
  pm::StoreLE16(out.data(), 0xBEEF);
  EXPECT_EQ(out[0], std::byte{0xEF});
  EXPECT_EQ(out[1], std::byte{0xBE});
  // The 16-bit store writes two bytes; 0x34 remains from the 32-bit store.
  EXPECT_EQ(out[2], std::byte{0x34});
}

}  // namespace
