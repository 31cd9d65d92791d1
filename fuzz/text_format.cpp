// Text bytes from data files reach decoding, word breaking and drawing: every
// byte must be accounted for, and formatting must always make progress.
#include "gpi/text_format.h"

#include <pm/font.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// The first three input bytes pick a code page, a width and the flags; the rest is text. Each pass
// decodes what is left and draws one line, and the next starts where that line ended.
struct CodePage {
  ULONG number;
  const char *iconvName;
};
constexpr CodePage kCodePages[] = {{437, "IBM437"}, {850, "IBM850"}, {932, "IBM-943"}, {1208, "UTF-8"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  const CodePage &cp = kCodePages[data[0] % 4];
  const LONG width = data[1];
  // The byte fills bits 8 to 15: 0x24 becomes 0x2400, DT_MNEMONIC with DT_VCENTER.
  const ULONG flags = static_cast<ULONG>(data[2]) << 8;  // alignment, mnemonic, word break, erase
  std::string_view text(reinterpret_cast<const char *>(data + 3), size - 3);

  static pm::FontState font = [] {
    pm::FontState state;
    pm::SelectFontByName(state, "8.Helv");
    return state;
  }();
  static pm::Surface surface(64, 24);
  pm::TextTarget target;
  target.surface = &surface;

  std::size_t at = 0;
  int lines = 0;
  while (at < text.size()) {
    std::vector<pm::DecodedChar> chars = pm::DecodeText(text.substr(at), cp.number, cp.iconvName);
    std::uint32_t next = 0;
    for (const pm::DecodedChar &c : chars) {
      // Characters must join without gaps: after two bytes at offset 0, the next offset is 2.
      if (c.offset != next || c.length == 0 || c.length > 4) std::abort();
      next += c.length;
    }
    if (next != text.size() - at) std::abort();
    RECTL rect{-3, 0, width, 24};
    LONG drawn = pm::FormatText(&target, font, chars, next, rect, {0, 0xFFFFFF}, flags | DT_WORDBREAK);
    // A result of 0 would repeat the same text forever; one above next would skip past the end.
    if (drawn <= 0 || static_cast<std::size_t>(drawn) > next) std::abort();
    at += static_cast<std::size_t>(drawn);
    if (++lines > 100000) std::abort();
  }
  return 0;
}
