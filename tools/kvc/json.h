// A small JSON writer. Strings are bytes in the process code page, written
// either as the text they decode to (JsonText::DECODED: UTF-8 output, a byte
// that does not decode as U+FFFD, control characters escaped) or exact for any
// bytes (JsonText::BYTES: 0x20 to 0x7E stand as themselves, every other byte
// is written as \u00XX, so the output is ASCII).
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace kvc {

enum class JsonText { DECODED, BYTES };

class JsonWriter {
 public:
  JsonWriter(std::FILE *out, JsonText text) : out_(out), text_(text) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The member name of the value that follows, inside an object.
  void Key(std::string_view name);
  void String(std::string_view bytes);
  void Number(long long value);
  void Null();
  // Ends the output with a line feed.
  void Finish();

 private:
  // Opens a value: the comma after its predecessor and its indentation.
  void BeforeValue();
  void NewLine();

  struct Level {
    bool array;
    bool empty;
  };
  std::FILE *out_;
  JsonText text_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The JSON string literal of bytes, quotes included.
std::string JsonString(std::string_view bytes, JsonText text);

}  // namespace kvc
