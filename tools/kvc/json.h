// A small JSON writer whose output is ASCII and exact for any bytes: 0x20 to
// 0x7E stand as themselves (quote and backslash escaped), every other byte is
// written as \u00XX.
#pragma once

#include <cstdio>
#include <string_view>
#include <vector>

namespace kvc {

class JsonWriter {
 public:
  explicit JsonWriter(std::FILE *out) : out_(out) {}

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
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

// The JSON string literal of bytes, quotes included.
std::string JsonString(std::string_view bytes);

}  // namespace kvc
