// Little-endian readers and writers over byte buffers; a reader that runs past
// its end stays failed instead of reading out of bounds.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace pm {

// Writes and reads byte buffers in one shared format, low byte first. ByteWriter builds its larger
// values from U8 and hands the finished buffer over with Take. ByteReader walks a span, and its
// reads end in Need, which latches the first shortage; failed reads give zeros or empty spans, so
// a caller can read a whole record and check Ok once.
class ByteWriter {
 public:
  void U8(BYTE v) { bytes_.push_back(static_cast<std::byte>(v)); }
  void U16(USHORT v) {
    U8(static_cast<BYTE>(v));
    U8(static_cast<BYTE>(v >> 8));
  }
  void U32(ULONG v) {
    U16(static_cast<USHORT>(v));
    U16(static_cast<USHORT>(v >> 16));
  }
  void Bytes(std::span<const std::byte> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // A 16-bit length and the bytes; longer data is cut to 65535 bytes.
  void Counted(std::span<const std::byte> data) {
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
  // The bytes are borrowed: they must outlive the reader and the spans it returns.
  explicit ByteReader(std::span<const std::byte> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  // Not a sign of success: with one byte left, U16 takes it and then fails, so AtEnd and a false
  // Ok go together.
  bool AtEnd() const { return pos_ == bytes_.size(); }

  BYTE U8() {
    if (!Need(1)) return 0;
    return static_cast<BYTE>(bytes_[pos_++]);
  }
  USHORT U16() {
    USHORT lo = U8();
    return static_cast<USHORT>(lo | (U8() << 8));
  }
  ULONG U32() {
    ULONG lo = U16();
    return lo | (static_cast<ULONG>(U16()) << 16);
  }
  std::span<const std::byte> Bytes(std::size_t n) {
    if (!Need(n)) return {};
    auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
  }
  std::span<const std::byte> Counted() { return Bytes(U16()); }
  std::string CountedString() {
    auto b = Counted();
    return std::string(reinterpret_cast<const char *>(b.data()), b.size());
  }

 private:
  bool Need(std::size_t n) {
    // pos_ stays within the size, so this subtraction cannot wrap, whereas pos_ + n could.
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
