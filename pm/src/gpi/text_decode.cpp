/*
 * Turns bytes in a code page into code points, each tagged with the byte offset and length it came
 * from. DecodeProcessText settles the process code page and passes it to DecodeText, which walks
 * UTF-8 directly and sends other code pages to a CodePageDecoder cached by DecoderFor. Two locks
 * are involved: one guards the cache of decoders, the other a decoder's iconv descriptor and its
 * memory of pairs.
 */
#include "gpi/text_decode.h"

#include "dos/codepage.h"
#include "dos/utf8.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace pm {

namespace {

// What one byte is in a code page.
constexpr char32_t kLeadByte = 0xFFFFFFFE;  // starts a double-byte character
constexpr char32_t kUndefined = 0xFFFFFFFF;

// A converter for one code page: single bytes from a table made once, double
// bytes through iconv, remembered as they are met.
class CodePageDecoder {
 public:
  // If iconv_open fails, each byte maps to its own value. The table then holds no kLeadByte, so
  // Decode never reaches DoubleByte and the failed descriptor is never used.
  explicit CodePageDecoder(const std::string &iconvName) {
    converter_ = iconv_open("UTF-32LE", iconvName.c_str());
    for (int b = 0; b < 256; ++b) {
      char byte = static_cast<char>(b);
      if (converter_ == reinterpret_cast<iconv_t>(-1)) {
        table_[b] = static_cast<char32_t>(b);
        continue;
      }
      table_[b] = Convert(std::string_view(&byte, 1));
    }
  }
  ~CodePageDecoder() {
    if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
  }
  CodePageDecoder(const CodePageDecoder &) = delete;
  CodePageDecoder &operator=(const CodePageDecoder &) = delete;

  void Decode(std::string_view bytes, std::vector<DecodedChar> &out) {
    for (std::size_t i = 0; i < bytes.size();) {
      auto offset = static_cast<std::uint32_t>(i);
      char32_t c = table_[static_cast<unsigned char>(bytes[i])];
      // A lead byte at the end of the text, or one whose pair is undefined, falls through and uses
      // up one byte. The byte after it is then decoded again on its own.
      if (c == kLeadByte && i + 1 < bytes.size()) {
        char32_t pair = DoubleByte(bytes.substr(i, 2));
        if (pair != kUndefined) {
          out.push_back({pair, offset, 2});
          i += 2;
          continue;
        }
      }
      out.push_back({c == kLeadByte || c == kUndefined ? kReplacementChar : c, offset, 1});
      ++i;
    }
  }

 private:
  char32_t DoubleByte(std::string_view pair) {
    auto key = static_cast<std::uint16_t>(static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1]));
    // Held across the conversion as well as the lookup, because Convert changes the descriptor's
    // state.
    std::lock_guard lock(lock_);
    if (auto known = pairs_.find(key); known != pairs_.end()) return known->second;
    char32_t c = Convert(pair);
    // A pair that is itself only a beginning counts as undefined, so Decode never emits the marker
    // as a character. Failures are remembered too.
    if (c == kLeadByte) c = kUndefined;
    pairs_.emplace(key, c);
    return c;
  }

  // One character from the bytes, kLeadByte when they are only the start of
  // one, kUndefined when they are no character or not exactly one.
  char32_t Convert(std::string_view bytes) {
    // Returns the descriptor to its initial state, so an earlier incomplete or rejected sequence
    // cannot affect this one.
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> in{};
    bytes.copy(in.data(), bytes.size());
    std::array<unsigned char, 16> result{};
    char *inPtr = in.data();
    std::size_t inLeft = bytes.size();
    char *outPtr = reinterpret_cast<char *>(result.data());
    std::size_t outLeft = result.size();
    std::size_t done = iconv(converter_, &inPtr, &inLeft, &outPtr, &outLeft);
    if (done == static_cast<std::size_t>(-1)) return errno == EINVAL ? kLeadByte : kUndefined;
    // One code point is exactly four bytes of UTF-32LE, so a sequence giving two characters is
    // refused.
    if (inLeft != 0 || result.size() - outLeft != 4) return kUndefined;
    char32_t c = result[0] | result[1] << 8 | result[2] << 16 | static_cast<char32_t>(result[3]) << 24;
    return c;
  }

  iconv_t converter_;
  std::array<char32_t, 256> table_{};
  std::mutex lock_;  // iconv descriptors are not shared between threads at once
  std::unordered_map<std::uint16_t, char32_t> pairs_;
};

// The reference outlives the lock: entries are never removed, and each decoder stays at its own
// heap address.
CodePageDecoder &DecoderFor(ULONG codePage, const std::string &iconvName) {
  static std::mutex lock;
  static std::map<std::pair<ULONG, std::string>, std::unique_ptr<CodePageDecoder>> decoders;
  std::lock_guard guard(lock);
  auto &slot = decoders[{codePage, iconvName}];
  if (!slot) slot = std::make_unique<CodePageDecoder>(iconvName);
  return *slot;
}

}  // namespace

std::vector<DecodedChar> DecodeText(std::string_view bytes, ULONG codePage, const std::string &iconvName) {
  std::vector<DecodedChar> out;
  out.reserve(bytes.size());
  if (codePage == kCodePageUtf8) {
    for (std::size_t i = 0; i < bytes.size();) {
      const Utf8Char c = DecodeUtf8Char(bytes.substr(i));
      DecodedChar d{c.valid ? c.value : kReplacementChar, static_cast<std::uint32_t>(i), c.length};
      out.push_back(d);
      i += d.length;
    }
    return out;
  }
  DecoderFor(codePage, iconvName).Decode(bytes, out);
  return out;
}

std::vector<DecodedChar> DecodeProcessText(std::string_view bytes) {
  // Read once, on the first call; later calls keep this code page and name.
  static const ULONG codePage = ProcessCodePage();
  static const std::string iconvName = [] {
    const char *name = IconvNameOfCodePage(codePage);
    return std::string(name ? name : "");
  }();
  return DecodeText(bytes, codePage, iconvName);
}

}  // namespace pm
