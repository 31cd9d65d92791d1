// Face matches kept from one run to the next, so that a start with an
// unchanged font configuration needs neither fontconfig's start-up nor its
// matching. The file holds a stamp of everything fontconfig's answer depends
// on (the environment it reads, every configuration file and font folder it
// used, the face files found) and is trusted only while that stamp holds.
#pragma once

#include "gpi/font_match.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What stat() says of one path, or that there is nothing there.
struct PathStamp {
  std::string path;
  std::uint32_t kind = 0;  // 0 nothing, 1 file, 2 folder, 3 anything else
  std::uint64_t size = 0;
  std::uint64_t inode = 0;
  std::int64_t mtimeNs = 0;
  std::int64_t ctimeNs = 0;

  bool operator==(const PathStamp &) const = default;
};
PathStamp StampPath(const std::string &path);

// One environment variable fontconfig reads, with its value when it is set.
struct EnvStamp {
  std::string name;
  std::optional<std::string> value;

  bool operator==(const EnvStamp &) const = default;
};
// The variables fontconfig reads that can change its answer, and the name of
// the program, which configurations may test.
std::vector<EnvStamp> CurrentEnvironmentStamp();

struct CachedFace {
  FontRequest request;  // only face, points, bold and italic count
  FaceFile file;
};

// The average letter width that the font engine measured for a face file at
// one size and resolution; it holds while the file's stamp does, and only for
// the same way of measuring.
struct KeptWidth {
  std::string path;
  int index = 0;
  bool embolden = false;
  int points = 0;
  int dpi = 0;
  int width = 0;
};

struct FaceMatchRecord {
  std::vector<EnvStamp> env;
  std::vector<PathStamp> paths;
  std::vector<CachedFace> faces;
  // A run asked for faces for characters that its faces lacked: the next
  // one will want fontconfig too, so it reads the configuration ahead.
  bool fallbacks = false;
  // How the widths were measured (the rasteriser and its settings).
  std::string measure;
  std::vector<KeptWidth> widths;
};

// Bounds on what a record may hold; a file beyond them is not read.
inline constexpr std::size_t kMaxCachedFaces = 256;
inline constexpr std::size_t kMaxKeptWidths = 1024;
inline constexpr int kMaxKeptDpi = 10000;
inline constexpr std::uint32_t kMaxKeptWidth = 1u << 20;
inline constexpr std::size_t kMaxStampedPaths = 65536;
inline constexpr std::size_t kMaxCachedString = 4096;
inline constexpr std::size_t kMaxFaceMatchFileBytes = 8u << 20;

std::string SerializeFaceMatches(const FaceMatchRecord &record);
// The record in the bytes, or nothing when they are not a whole, sound record.
std::optional<FaceMatchRecord> ParseFaceMatches(std::string_view bytes);

// The file of this user's face matches for this program: $XDG_CACHE_HOME/pm/
// font-matches.PROGRAM, or the same under ~/.cache; empty when neither names
// an absolute folder.
std::string FaceMatchFilePath();

// The face matches of one file. Not thread-safe: the caller serialises.
class FaceMatchCache {
 public:
  explicit FaceMatchCache(std::string file) : file_(std::move(file)) {}

  // Reads the file once and checks its stamp against the environment and the
  // file system; true when its answers hold.
  bool Load();
  bool Valid() const { return valid_; }
  bool UsedFallbacks() const { return valid_ && record_.fallbacks; }
  // Remembers that fallback faces were needed, while the stamp holds.
  void NoteFallbacks();

  std::optional<FaceFile> Find(const FontRequest &request) const;

  // The width kept for the face file at the size, measured as measure says.
  std::optional<int> FindWidth(const FaceFile &face, int points, int dpi, std::string_view measure) const;
  // Keeps a width of a face file that the record has stamped; widths measured
  // another way are dropped.
  void KeepWidth(const FaceFile &face, int points, int dpi, std::string_view measure, int width);

  // Keeps a fresh answer and writes the file again. configPaths is asked for
  // the configuration's files and folders only when the record has no valid
  // stamp yet; the face file is stamped too.
  template <typename ConfigPaths>
  void Store(const FontRequest &request, const FaceFile &face, ConfigPaths &&configPaths) {
    if (!valid_) Restamp(configPaths());
    Add(request, face);
  }

 private:
  void Restamp(const std::vector<std::string> &configPaths);
  void Add(const FontRequest &request, const FaceFile &face);
  bool Write() const;

  std::string file_;
  bool loaded_ = false;
  bool valid_ = false;
  FaceMatchRecord record_;
};

}  // namespace pm
