// Builds binary data files byte by byte for tests, remembering where each
// record ends, and reads them back through a real stream.
#pragma once

#include <pm/types.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace kliv_test {

class KvFile {
 public:
  KvFile() : bytes_("KV\0\0", 4) { ends_.push_back(bytes_.size()); }

  // A string setting (TTLE, FONT, FNTS, FNTL), stored with its zero.
  KvFile &Setting(const char *tag, const std::string &s) { return Tag(tag).Strings({Z(s)}).End(); }
  // A string setting whose stored bytes are given exactly.
  KvFile &SettingBytes(const char *tag, const std::string &stored) {
    return Tag(tag).Strings({stored}).End();
  }
  KvFile &Number(const char *tag, LONG value) {
    Tag(tag);
    for (int i = 0; i < 4; ++i)
      bytes_.push_back(static_cast<char>((static_cast<ULONG>(value) >> (8 * i)) & 0xFF));
    return End();
  }
  KvFile &Text() { return Tag("TEXT").End(); }
  KvFile &Page(const std::string &title, const std::string &desc, const std::string &help,
               const std::string &button) {
    return Tag("PAGE").Strings({Z(title), Z(desc), Z(help), Z(button)}).End();
  }
  KvFile &Item(const std::string &exec, const std::string &parms, const std::string &icon,
               const std::string &desc, const std::string &workdir) {
    return Tag("ITEM").Strings({Z(exec), Z(parms), Z(icon), Z(desc), Z(workdir)}).End();
  }
  // An ICON record: the name and an icon record's bytes.
  KvFile &Icon(const std::string &name, const std::string &record) {
    Tag("ICON").Strings({Z(name)});
    bytes_ += record;
    return End();
  }
  // Any bytes, counted as one record.
  KvFile &Raw(const std::string &bytes) {
    bytes_ += bytes;
    return End();
  }
  KvFile &Tag(const char *tag) {
    bytes_.append(tag, 4);
    return *this;
  }
  // Lengths first, then the stored bytes, as PAGE and ITEM records hold them.
  KvFile &Strings(std::initializer_list<std::string> stored) {
    for (const std::string &s : stored) {
      bytes_.push_back(static_cast<char>(s.size() & 0xFF));
      bytes_.push_back(static_cast<char>((s.size() >> 8) & 0xFF));
    }
    for (const std::string &s : stored) bytes_ += s;
    return *this;
  }
  KvFile &End() {
    ends_.push_back(bytes_.size());
    return *this;
  }

  const std::string &Bytes() const { return bytes_; }
  // Offsets at which a record (or the header) ends.
  const std::vector<std::size_t> &Ends() const { return ends_; }

  static std::string Z(const std::string &s) { return s + std::string(1, '\0'); }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// A temporary stream holding bytes, positioned at its first byte.
inline std::FILE *StreamOf(const std::string &bytes) {
  std::FILE *f = std::tmpfile();
  if (f == nullptr) return nullptr;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  return f;
}

}  // namespace kliv_test
