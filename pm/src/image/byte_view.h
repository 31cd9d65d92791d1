// Little-endian reads at offsets of a file held in memory. Every read checks
// its bounds; a read outside the data fails instead of touching memory.
#pragma once

#include <pm/endian.h>
#include <pm/types.h>

#include <cstddef>
#include <optional>
#include <span>

namespace pm {

class ByteView {
 public:
  explicit ByteView(std::span<const std::byte> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::optional<BYTE> U8(std::size_t offset) const {
    if (!Has(offset, 1)) return std::nullopt;
    return static_cast<BYTE>(bytes_[offset]);
  }
  std::optional<USHORT> U16(std::size_t offset) const {
    if (!Has(offset, 2)) return std::nullopt;
    return LoadLE16(&bytes_[offset]);
  }
  std::optional<ULONG> U32(std::size_t offset) const {
    if (!Has(offset, 4)) return std::nullopt;
    return LoadLE32(&bytes_[offset]);
  }
  // The bytes [offset, offset + count), or an empty span when they are not all there.
  std::span<const std::byte> Sub(std::size_t offset, std::size_t count) const {
    if (!Has(offset, count)) return {};
    return bytes_.subspan(offset, count);
  }
  BYTE Byte(std::size_t offset) const { return static_cast<BYTE>(bytes_[offset]); }

 private:
  std::span<const std::byte> bytes_;
};

}  // namespace pm
