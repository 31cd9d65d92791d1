#include "json.h"

#include <pm/tool.h>

#include <string>

namespace kvc {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// Writes exactly four digits, so c must fit in 16 bits; the highest value passed here is 0x2029.
void AppendEscape(std::string &out, char32_t c) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HEX[(c >> shift) & 0xF]);
}

// The text the bytes stand for in the process code page.
std::string DecodedString(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 2);
  out.push_back('"');
  for (char32_t c : pm::tool::DecodeProcessText(bytes)) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) {
      // Control characters and the line separators that some readers take as line ends.
      AppendEscape(out, c);
    } else {
      pm::tool::AppendUtf8(out, c);
    }
  }
  out.push_back('"');
  return out;
}

}  // namespace

std::string JsonString(std::string_view bytes, JsonText text) {
  if (text == JsonText::DECODED) return DecodedString(bytes);
  const char *hex = HEX;
  std::string out;
  out.reserve(bytes.size() + 2);
  out.push_back('"');
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b == '"' || b == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (b >= 0x20 && b <= 0x7E) {
      out.push_back(ch);
    } else {
      out += "\\u00";
      out.push_back(hex[b >> 4]);
      out.push_back(hex[b & 0xF]);
    }
  }
  out.push_back('"');
  return out;
}

void JsonWriter::NewLine() {
  std::fputc('\n', out_);
  for (std::size_t i = 0; i < levels_.size(); ++i) std::fputs("  ", out_);
}

// A value right after its key stays on the key's line, and a top-level value gets nothing.
// Otherwise a comma goes before all but the first item of the level.
void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (!levels_.back().empty) std::fputc(',', out_);
  levels_.back().empty = false;
  NewLine();
}

// The comma and line break go before the key; afterKey_ then stops the value from adding its own.
void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  std::fputs(JsonString(name, text_).c_str(), out_);
  std::fputs(": ", out_);
  afterKey_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  std::fputc('{', out_);
  // Pushed after BeforeValue, so the comma is settled in the enclosing level.
  levels_.push_back(Level{false, true});
}

void JsonWriter::BeginArray() {
  BeforeValue();
  std::fputc('[', out_);
  levels_.push_back(Level{true, true});
}

void JsonWriter::EndObject() {
  // Needs an open level. Popping before NewLine lines the bracket up with the opening line, and an
  // empty object stays "{}" on one line.
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) NewLine();
  std::fputc('}', out_);
}

void JsonWriter::EndArray() {
  bool empty = levels_.back().empty;
  levels_.pop_back();
  if (!empty) NewLine();
  std::fputc(']', out_);
}

void JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  std::fputs(JsonString(bytes, text_).c_str(), out_);
}

void JsonWriter::Number(long long value) {
  BeforeValue();
  std::fprintf(out_, "%lld", value);
}

void JsonWriter::Null() {
  BeforeValue();
  std::fputs("null", out_);
}

void JsonWriter::Finish() { std::fputc('\n', out_); }

}  // namespace kvc
