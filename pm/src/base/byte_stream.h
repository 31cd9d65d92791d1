// Little-endian readers and writers over byte buffers; a reader that runs past
// its end stays failed instead of reading out of bounds.
#pragma once

#include <pm/endian.h>
#include <pm/types.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace pm {

// Values are appended in call order with no padding or alignment between them, so the reader must
// ask for the same types in the same order.
class ByteWriter {
 public:
  void U8(BYTE v) { bytes_.push_back(static_cast<std::byte>(v)); }
  void U16(USHORT v) {
    std::byte b[2];
    StoreLE16(b, v);
    Bytes(b);
  }
  void U32(ULONG v) {
    std::byte b[4];
    StoreLE32(b, v);
    Bytes(b);
  }
  void Bytes(std::span<const std::byte> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // A 16-bit length and the bytes; longer data is cut to 65535 bytes.
  void Counted(std::span<const std::byte> data) {
    // The length written and the bytes that follow come from the same n, so they agree even after
    // a cut: 70000 bytes give the prefix 65535 and 65535 bytes.
    std::size_t n = data.size() > 0xFFFF ? 0xFFFF : data.size();
    U16(static_cast<USHORT>(n));
    Bytes(data.first(n));
  }
  void Counted(const std::string &s) { Counted(std::as_bytes(std::span(s.data(), s.size()))); }
  std::vector<std::byte> Take() { return std::move(bytes_); }

 private:
  std::vector<std::byte> bytes_;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

  BYTE U8() {
    if (!Need(1)) return 0;
    return static_cast<BYTE>(bytes_[pos_++]);
  }
  USHORT U16() {
    std::span<const std::byte> b = Bytes(2);
    return b.empty() ? 0 : LoadLE16(b.data());
  }
  ULONG U32() {
    std::span<const std::byte> b = Bytes(4);
    return b.empty() ? 0 : LoadLE32(b.data());
  }
  // Returns a view into the caller's buffer, not a copy, so that buffer must outlive it. A failed
  // read leaves the position alone: U16 with one byte left returns 0 and clears Ok.
  std::span<const std::byte> Bytes(std::size_t n) {
    if (!Need(n)) return {};
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  // If the length itself cannot be read, U16 gives 0 and Bytes(0) still fails because ok_ is
  // already false. An empty result can also be a real zero length; Ok tells them apart.
  std::span<const std::byte> Counted() { return Bytes(U16()); }
  std::string CountedString() {
    auto b = Counted();
    return std::string(reinterpret_cast<const char *>(b.data()), b.size());
  }

 private:
  bool Need(std::size_t n) {
    // pos_ never passes the size, so the subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (!ok_ || bytes_.size() - pos_ < n) {
      ok_ = false;
      return false;
    }
    return true;
  }

  std::span<const std::byte> bytes_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace pm
