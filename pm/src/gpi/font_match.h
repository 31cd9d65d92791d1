// Finding host font files for the platform's face names through fontconfig.
#pragma once

#include "gpi/font_name.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool embolden = false;  // bold asked for, the file has none: thicken the outlines
  bool oblique = false;   // italic asked for, the file has none: slant the outlines
};

// The host families tried for a face name. The families the project installs
// come first, best first, each taken only when fontconfig has that very family,
// so that fonts installed for other programs never change what is drawn; the
// generic alias comes last and is resolved by the machine's configuration.
struct HostFamilies {
  std::vector<std::string> exact;
  std::string generic;
};
HostFamilies HostFamiliesOf(const std::string &face);

// The families searched, in order, for characters that a face lacks, after the
// face's own: the project's face for Japanese text.
inline constexpr const char *kFallbackFamilies[] = {"VL Gothic"};

// Starts reading the font configuration on a thread of its own, once per
// process, so that the first match need not wait for all of it.
void PrepareFontsAhead();

// The best face file for the request, or nothing when fontconfig finds none.
// A start whose font configuration has not changed since an earlier run takes
// the answer that run kept, without starting fontconfig.
std::optional<FaceFile> MatchFace(const FontRequest &request);

// The average letter width kept by an earlier run for the face file at the
// size, measured the way measure names, while the kept matches hold; and
// keeping one for the next run.
std::optional<int> KeptAverageWidth(const FaceFile &face, int points, int dpi, std::string_view measure);
void KeepAverageWidth(const FaceFile &face, int points, int dpi, std::string_view measure, int width);

// fontconfig's own answer now, past the kept ones, and the files and folders
// of its configuration that the kept answers are stamped with.
std::optional<FaceFile> MatchFaceWithFontconfig(const FontRequest &request);
std::vector<std::string> FontConfigurationPaths();
// Whether this process has started fontconfig yet.
bool FontconfigStarted();

// Faces for characters that the chosen face lacks, in order of preference;
// built once per font on its first missing character.
class FallbackFaces {
 public:
  explicit FallbackFaces(const FontRequest &request);
  ~FallbackFaces();
  FallbackFaces(const FallbackFaces &) = delete;
  FallbackFaces &operator=(const FallbackFaces &) = delete;

  // The first face that has the character, or nothing.
  std::optional<FaceFile> ForChar(char32_t c) const;

 private:
  struct Sorted;
  std::unique_ptr<Sorted> sorted_;
  bool italic_;
  bool bold_;
};

}  // namespace pm
