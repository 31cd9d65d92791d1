#include "access/access_text.h"

#include "access/access_class.h"
#include "dos/utf8.h"
#include "gpi/text_decode.h"

#include <cctype>

namespace pm {

namespace {

std::string Utf8Of(const std::vector<DecodedChar> &chars) {
  std::string out;
  out.reserve(chars.size());
  for (const DecodedChar &d : chars) AppendUtf8(out, d.c);
  return out;
}

}  // namespace

std::string Utf8FromCodePage(std::string_view bytes, ULONG codePage, const std::string &iconvName) {
  return Utf8Of(DecodeText(bytes, codePage, iconvName));
}

std::string Utf8FromProcessText(std::string_view bytes) { return Utf8Of(DecodeProcessText(bytes)); }

// Decoded first: in a double-byte code page a "~" may be the second byte of a character.
std::string WithoutMnemonic(const std::string &text) {
  if (text.find('~') == std::string::npos) return text;
  std::vector<DecodedChar> chars = DecodeProcessText(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i].c == '~') {
      if (i + 1 >= chars.size()) break;
      ++i;
    }
    out.append(text, chars[i].offset, chars[i].length);
  }
  return out;
}

std::string MnemonicBinding(const std::string &text) {
  if (text.find('~') == std::string::npos) return {};
  std::vector<DecodedChar> chars = DecodeProcessText(text);
  for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
    if (chars[i].c != '~') continue;
    char32_t key = chars[i + 1].c;
    if (key == '~') {
      ++i;
      continue;
    }
    if (key < 0x80) key = static_cast<char32_t>(std::tolower(static_cast<int>(key)));
    std::string binding = "<Alt>";
    AppendUtf8(binding, key);
    return binding;
  }
  return {};
}

}  // namespace pm
