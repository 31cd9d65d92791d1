#include "display/x11/xsettings.h"

#include <cstdint>

namespace pm {

namespace {

enum : std::uint8_t { kInteger = 0, kString = 1, kColor = 2 };

// A reader of the property's words in the byte order its first byte names.
class Reader {
 public:
  Reader(std::span<const std::byte> bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}

  bool Has(std::size_t n) const { return n <= bytes_.size() - at_; }
  void Skip(std::size_t n) { at_ += n; }
  std::uint8_t U8() { return static_cast<std::uint8_t>(bytes_[at_++]); }
  std::uint16_t U16() {
    const auto a = static_cast<std::uint16_t>(bytes_[at_]), b = static_cast<std::uint16_t>(bytes_[at_ + 1]);
    at_ += 2;
    return static_cast<std::uint16_t>(big_ ? a << 8 | b : b << 8 | a);
  }
  std::uint32_t U32() {
    const std::uint32_t first = U16(), second = U16();
    return big_ ? first << 16 | second : second << 16 | first;
  }
  std::string_view Text(std::size_t n) {
    const std::string_view text(reinterpret_cast<const char *>(bytes_.data() + at_), n);
    at_ += n;
    return text;
  }

 private:
  std::span<const std::byte> bytes_;
  bool big_;
  std::size_t at_ = 0;
};

// Lengths are padded to whole 32-bit words.
std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t{3}; }

}  // namespace

std::optional<std::string> XSettingString(std::span<const std::byte> property, std::string_view name) {
  if (property.size() < 12) return std::nullopt;
  const auto order = static_cast<std::uint8_t>(property[0]);
  if (order > 1) return std::nullopt;
  Reader r(property, order == 1);
  r.Skip(8);  // byte order, padding, serial
  const std::uint32_t count = r.U32();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!r.Has(4)) return std::nullopt;
    const std::uint8_t type = r.U8();
    r.Skip(1);
    const std::uint16_t nameLength = r.U16();
    if (!r.Has(Padded(nameLength) + 4)) return std::nullopt;
    const std::string_view settingName = r.Text(nameLength);
    r.Skip(Padded(nameLength) - nameLength + 4);  // padding, last-change serial
    if (type == kInteger) {
      if (!r.Has(4)) return std::nullopt;
      r.Skip(4);
    } else if (type == kString) {
      if (!r.Has(4)) return std::nullopt;
      const std::uint32_t length = r.U32();
      if (!r.Has(Padded(length))) return std::nullopt;
      const std::string_view value = r.Text(length);
      if (settingName == name) return std::string(value);
      r.Skip(Padded(length) - length);
    } else if (type == kColor) {
      if (!r.Has(8)) return std::nullopt;
      r.Skip(8);
    } else {
      return std::nullopt;  // the rest cannot be found
    }
  }
  return std::nullopt;
}

}  // namespace pm
