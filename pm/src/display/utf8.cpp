/*
 * Splits host text into scalars, each step advancing by the length the shared decoder reports.
 */
#include "display/utf8.h"

#include "dos/utf8.h"

namespace pm {

std::vector<ULONG> DecodeUtf8(std::string_view text) {
  std::vector<ULONG> out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = DecodeUtf8Char(text.substr(i));
    out.push_back(c.value);
    i += c.length;
  }
  return out;
}

}  // namespace pm
