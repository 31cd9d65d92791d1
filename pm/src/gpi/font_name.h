// Font names in the presentation-parameter form "8.Helv.ISO.Bold": a point
// size, a face name and any number of attributes, separated by dots.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

struct FontRequest {
  int points = 8;
  std::string face = "Helv";
  bool bold = false;
  bool italic = false;
  bool underscore = false;
  bool strikeout = false;

  bool operator==(const FontRequest &) const = default;
};

// Point sizes outside this range are refused rather than rendered.
inline constexpr int kMinFontPoints = 1;
inline constexpr int kMaxFontPoints = 500;

// The request named by the string, or nothing when it is not of that form
// (no point size, no face, a size out of range). Attributes are matched
// without regard to case; unknown ones, and "ISO", change nothing.
std::optional<FontRequest> ParseFontNameSize(std::string_view nameSize);

// The canonical form of a request, e.g. "10.Tms Rmn.Bold".
std::string FontNameSizeOf(const FontRequest &request);

}  // namespace pm
