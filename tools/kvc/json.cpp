#include "json.h"

#include <string>

namespace kvc {

std::string JsonString(std::string_view bytes) {
  static const char hex[] = "0123456789abcdef";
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

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  std::fputs(JsonString(name).c_str(), out_);
  std::fputs(": ", out_);
  afterKey_ = true;
}

void JsonWriter::BeginObject() {
  BeforeValue();
  std::fputc('{', out_);
  levels_.push_back(Level{false, true});
}

void JsonWriter::BeginArray() {
  BeforeValue();
  std::fputc('[', out_);
  levels_.push_back(Level{true, true});
}

void JsonWriter::EndObject() {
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
  std::fputs(JsonString(bytes).c_str(), out_);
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
