// The settings daemon's property as another program writes it: in either byte
// order, settings of every type before the one asked for, and bytes that stop
// short or lie about their lengths.
#include "display/x11/xsettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A property's bytes, written in the byte order asked for.
class Property {
 public:
  explicit Property(bool bigEndian) : big_(bigEndian) {
    bytes_ = {std::byte{bigEndian ? std::uint8_t{1} : std::uint8_t{0}}, std::byte{0}, std::byte{0}, std::byte{0}};
    U32(7);  // serial
    U32(0);  // the number of settings, counted as they are added
  }
  Property &Int(const std::string &name, std::uint32_t value) { return Head(0, name).U32(value); }
  Property &String(const std::string &name, const std::string &value) {
    Head(1, name).U32(static_cast<std::uint32_t>(value.size()));
    return Text(value);
  }
  Property &Color(const std::string &name) {
    Head(2, name);
    for (int i = 0; i < 4; ++i) U16(0xFFFF);
    return *this;
  }
  std::vector<std::byte> Bytes() const {
    std::vector<std::byte> out = bytes_;
    const std::uint32_t n = count_;
    for (int i = 0; i < 4; ++i) out[8 + i] = std::byte(big_ ? n >> (24 - 8 * i) : n >> (8 * i));
    return out;
  }

 private:
  Property &Head(std::uint8_t type, const std::string &name) {
    ++count_;
    bytes_.push_back(std::byte{type});
    bytes_.push_back(std::byte{0});
    U16(static_cast<std::uint16_t>(name.size()));
    Text(name);
    return U32(1);  // last change
  }
  Property &U16(std::uint16_t v) {
    bytes_.push_back(std::byte(big_ ? v >> 8 : v & 0xFF));
    bytes_.push_back(std::byte(big_ ? v & 0xFF : v >> 8));
    return *this;
  }
  Property &U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(big_ ? v >> 16 : v & 0xFFFF));
    return U16(static_cast<std::uint16_t>(big_ ? v & 0xFFFF : v >> 16));
  }
  Property &Text(const std::string &s) {
    for (char c : s) bytes_.push_back(std::byte(c));
    while (bytes_.size() % 4 != 0) bytes_.push_back(std::byte{0});
    return *this;
  }

  bool big_;
  std::uint32_t count_ = 0;
  std::vector<std::byte> bytes_;
};

TEST(XSettings, StringsAreFoundInEitherByteOrderAndBadBytesGiveNothing) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "most significant byte first" : "least significant byte first");
    const std::vector<std::byte> good = Property(big)
                                            .Int("Net/DoubleClickTime", 400)
                                            .Color("Gtk/Color")
                                            .String("Gtk/FontName", "Sans 10")
                                            .String("Net/IconThemeName", "Papirus-Dark")
                                            .Bytes();
    EXPECT_EQ(pm::XSettingString(good, "Net/IconThemeName"), "Papirus-Dark");
    EXPECT_EQ(pm::XSettingString(good, "Gtk/FontName"), "Sans 10");
    EXPECT_EQ(pm::XSettingString(good, "Net/DoubleClickTime"), std::nullopt);  // not a string
    EXPECT_EQ(pm::XSettingString(good, "Net/ThemeName"), std::nullopt);
    // Cut anywhere, the string is found only once all of it is there.
    for (std::size_t size = 0; size < good.size(); ++size)
      EXPECT_EQ(pm::XSettingString(std::span(good).first(size), "Net/IconThemeName"), std::nullopt) << size;
  }
  std::vector<std::byte> wrongOrder = Property(false).String("Net/IconThemeName", "x").Bytes();
  wrongOrder[0] = std::byte{2};
  std::vector<std::byte> manyClaimed = Property(false).String("Net/IconThemeName", "x").Bytes();
  manyClaimed[8] = manyClaimed[9] = manyClaimed[10] = manyClaimed[11] = std::byte{0xFF};
  std::vector<std::byte> unknownType = Property(false).String("A", "a").String("Net/IconThemeName", "x").Bytes();
  unknownType[12] = std::byte{9};
  std::vector<std::byte> longValue = Property(false).String("Net/IconThemeName", "x").Bytes();
  longValue[longValue.size() - 8] = std::byte{0xF0};  // the value's length, 0xF0 bytes
  for (const auto &bad : {wrongOrder, unknownType, longValue})
    EXPECT_EQ(pm::XSettingString(bad, "Net/IconThemeName"), std::nullopt);
  // A count larger than the settings there are ends with the bytes.
  EXPECT_EQ(pm::XSettingString(manyClaimed, "Net/IconThemeName"), "x");
}

}  // namespace
