#include "art_source.h"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace ptrart {

namespace {

// Color paints its own value, Transparent lets the screen show through, and Inverted flips what is
// on the screen.
enum class Ink { Color, Transparent, Inverted };

struct Colour {
  Ink ink = Ink::Color;
  pm::Pel pel = 0;
};

// The words are views into the line and stay valid only while its text does. A blank line gives
// none.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The entire word must be a decimal number within low and high, both included; "12x" gives
// nothing.
std::optional<long> Number(std::string_view word, long low, long high) {
  long value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || value < low || value > high) return std::nullopt;
  return value;
}

// A grid measure: a number from 0 to 1024, fractions allowed.
std::optional<double> Measure(std::string_view word) {
  double value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc() || end != word.data() + word.size() || !(value >= 0 && value <= 1024)) return std::nullopt;
  return value;
}

// Six hexadecimal digits are read as one number: "ff8000" becomes 0xff8000. Since value is
// unsigned, a minus sign is refused.
std::optional<Colour> ParseColour(std::string_view word) {
  if (word == "transparent") return Colour{Ink::Transparent, 0};
  if (word == "inverted") return Colour{Ink::Inverted, 0};
  if (word.size() != 6) return std::nullopt;
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + 6, value, 16);
  if (ec != std::errc() || end != word.data() + 6) return std::nullopt;
  return Colour{Ink::Color, static_cast<pm::Pel>(value)};
}

class Parser {
 public:
  Art Run(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++lineNo_;
      Line(line);
      at = end + 1;
    }
    ++lineNo_;  // faults found at the end are reported on the line after the last
    FinishMember();
    if (art_.members.empty() && art_.drawing.width == 0 && art_.errors.empty()) Error("no members");
    DrawMembers();
    return std::move(art_);
  }

 private:
  void Error(std::string message) { art_.errors.push_back({lineNo_, std::move(message)}); }

  void Line(std::string_view line) {
    if (rowsLeft_ > 0) return Row(line);
    const auto words = Words(line);
    if (words.empty() || words[0].front() == '#') return;
    if (words[0] == "kind" && words.size() == 2 && (words[1] == "icon" || words[1] == "pointer")) {
      pointer_ = words[1] == "pointer";
    } else if (words[0] == "colour" && words.size() == 3 && words[1].size() == 1) {
      const auto colour = ParseColour(words[2]);
      if (!colour) return Error("bad colour " + std::string(words[2]));
      if (!palette_.emplace(words[1][0], *colour).second) return Error("colour " + std::string(words[1]) + " defined twice");
    } else if (words[0] == "member" && words.size() >= 4) {
      Member(words);
    } else if (words[0] == "drawing" && words.size() == 3) {
      const auto w = Measure(words[1]), h = Measure(words[2]);
      if (!w || !h || *w == 0 || *h == 0) return Error("bad drawing: a grid of 1 to 1024 a side");
      if (art_.drawing.width != 0) return Error("a second drawing");
      art_.drawing.width = *w;
      art_.drawing.height = *h;
    } else if ((words[0] == "rect" || words[0] == "oval") && (words.size() == 6 || words.size() == 7)) {
      AddShape(words);
    } else if ((words[0] == "poly" || words[0] == "line") && words.size() >= 4) {
      AddPath(words);
    } else {
      Error("cannot read: " + std::string(line));
    }
  }

  void Member(const std::vector<std::string_view> &words) {
    FinishMember();
    const auto cx = Number(words[1], 1, 256), cy = Number(words[2], 1, 256), bits = Number(words[3], 1, 24);
    if (!cx || !cy || !bits || (*bits != 1 && *bits != 4 && *bits != 8 && *bits != 24))
      return Error("bad member: width and height 1 to 256, bits 1, 4, 8 or 24");
    std::optional<long> cxDisplay = 0, cyDisplay = 0, xHot, yHot;
    const bool drawn = words.size() > 4 && words[4] == "drawn";
    if (drawn && *cx != *cy) return Error("a drawn member is square");
    for (std::size_t i = drawn ? 5 : 4; i < words.size(); i += 3) {
      if (i + 2 >= words.size()) return Error("bad member option " + std::string(words[i]));
      if (words[i] == "display") {
        cxDisplay = Number(words[i + 1], 1, 65535);
        cyDisplay = Number(words[i + 2], 1, 65535);
        if (!cxDisplay || !cyDisplay) return Error("bad display size");
      } else if (words[i] == "hotspot") {
        xHot = Number(words[i + 1], 0, *cx - 1);
        yHot = Number(words[i + 2], 0, *cy - 1);
        if (!xHot || !yHot) return Error("hot spot outside the member");
      } else {
        return Error("bad member option " + std::string(words[i]));
      }
    }
    current_ = pm::BlankImage(static_cast<LONG>(*cx), static_cast<LONG>(*cy), static_cast<USHORT>(*bits));
    current_.fPointer = pointer_ ? TRUE : FALSE;
    current_.xHotspot = static_cast<LONG>(xHot.value_or(*cx / 2));
    current_.yHotspot = static_cast<LONG>(yHot.value_or(*cy / 2));
    current_.cxDisplay = static_cast<USHORT>(*cxDisplay);
    current_.cyDisplay = static_cast<USHORT>(*cyDisplay);
    haveMember_ = true;
    if (drawn) {
      drawnLines_.push_back({art_.members.size(), lineNo_});
      FinishMember();
      return;
    }
    rowsLeft_ = current_.cy;
  }

  // A polygon's corners or a line's points, each X,Y on the grid; then a
  // polygon's colour and outline, or a line's width and colour.
  void AddPath(const std::vector<std::string_view> &words) {
    const bool polygon = words[0] == "poly";
    if (art_.drawing.width == 0) return Error(std::string(words[0]) + " before any drawing");
    Shape shape;
    shape.kind = polygon ? Shape::Kind::Polygon : Shape::Kind::Line;
    std::size_t i = 1;
    for (; i < words.size() && words[i].find(',') != std::string_view::npos; ++i) {
      const std::size_t comma = words[i].find(',');
      const auto x = Measure(words[i].substr(0, comma)), y = Measure(words[i].substr(comma + 1));
      if (!x || !y) return Error("bad point " + std::string(words[i]) + ": X,Y on the grid");
      shape.points.push_back({*x, *y});
    }
    const std::size_t least = polygon ? 3 : 2, rest = words.size() - i;
    if (shape.points.size() < least || rest < 1 || rest > 2 || (!polygon && rest != 2))
      return Error(polygon ? "bad poly: three or more X,Y corners, a colour and an outline if any"
                           : "bad line: two or more X,Y points, a width and a colour");
    if (!polygon) {
      const auto width = Measure(words[i]);
      if (!width || *width == 0) return Error("bad line width " + std::string(words[i]));
      shape.width = *width;
      ++i;
    }
    std::optional<pm::Pel> colours[2];
    for (std::size_t k = 0; i + k < words.size(); ++k) {
      colours[k] = PaletteColour(words[i + k]);
      if (!colours[k]) return Error("colour " + std::string(words[i + k]) + " is no colour of the palette");
    }
    shape.fill = *colours[0];
    shape.outline = colours[1];
    art_.drawing.shapes.push_back(std::move(shape));
  }

  std::optional<pm::Pel> PaletteColour(std::string_view word) const {
    const auto it = word.size() == 1 ? palette_.find(word[0]) : palette_.end();
    if (it == palette_.end() || it->second.ink != Ink::Color) return std::nullopt;
    return it->second.pel;
  }

  // The members without rows get the drawing at their size, opaque where it
  // covers at least half a pel.
  void DrawMembers() {
    art_.drawn.assign(art_.members.size(), false);
    for (const auto &[index, line] : drawnLines_) {
      if (art_.drawing.width == 0) {
        art_.errors.push_back({line, "a drawn member without a drawing"});
        continue;
      }
      pm::IconImage &m = art_.members[index];
      const pm::IconImage picture = DrawAtSize(art_.drawing, m.cx);
      for (std::size_t i = 0; i < m.pels.size(); ++i) {
        const bool shown = picture.alpha[i] >= 128;
        m.andMask[i] = shown ? 0 : 1;
        m.xorMask[i] = 0;
        m.pels[i] = shown ? picture.pels[i] : 0;
      }
      art_.drawn[index] = true;
    }
  }

  void AddShape(const std::vector<std::string_view> &words) {
    if (art_.drawing.width == 0) return Error(std::string(words[0]) + " before any drawing");
    const auto x = Measure(words[1]), y = Measure(words[2]), w = Measure(words[3]), h = Measure(words[4]);
    if (!x || !y || !w || !h) return Error("bad " + std::string(words[0]) + ": X Y WIDTH HEIGHT on the grid");
    std::optional<pm::Pel> colours[2];
    for (std::size_t i = 5; i < words.size(); ++i) {
      colours[i - 5] = PaletteColour(words[i]);
      if (!colours[i - 5]) return Error("colour " + std::string(words[i]) + " is no colour of the palette");
    }
    Shape shape;
    shape.kind = words[0] == "rect" ? Shape::Kind::Rect : Shape::Kind::Oval;
    shape.x = *x;
    shape.y = *y;
    shape.w = *w;
    shape.h = *h;
    shape.fill = *colours[0];
    shape.outline = colours[1];
    art_.drawing.shapes.push_back(std::move(shape));
  }

  // Rows come top first; the picture keeps its bottom row first.
  void Row(std::string_view line) {
    // Counts down before any check, so a faulty row still uses up its place. In a member 32 high
    // the first row gets y = 31 and the last y = 0.
    const LONG y = --rowsLeft_;
    if (static_cast<LONG>(line.size()) != current_.cx) {
      Error("row of " + std::to_string(line.size()) + " characters in a member " + std::to_string(current_.cx) +
            " wide");
      return;
    }
    for (LONG x = 0; x < current_.cx; ++x) {
      const auto it = palette_.find(line[static_cast<std::size_t>(x)]);
      if (it == palette_.end()) {
        Error(std::string("colour ") + line[static_cast<std::size_t>(x)] + " not defined");
        return;
      }
      const std::size_t i = current_.Index(x, y);
      // The masks for the three inks, AND then XOR: colour 0 and 0, transparent 1 and 0, inverted
      // 1 and 1. Only a colour puts a value in pels.
      current_.andMask[i] = it->second.ink == Ink::Color ? 0 : 1;
      current_.xorMask[i] = it->second.ink == Ink::Inverted ? 1 : 0;
      current_.pels[i] = it->second.ink == Ink::Color ? it->second.pel : 0;
    }
  }

  // Does nothing when no member is open. Rows can be missing only at the end of the text, since
  // until then each line counts as a row; the short member is kept beside its error.
  void FinishMember() {
    if (!haveMember_) return;
    if (rowsLeft_ > 0) Error("member cut short: " + std::to_string(rowsLeft_) + " rows missing");
    art_.members.push_back(std::move(current_));
    haveMember_ = false;
    rowsLeft_ = 0;
  }

  Art art_;
  int lineNo_ = 0;
  bool pointer_ = false;
  std::map<char, Colour> palette_;
  pm::IconImage current_;
  bool haveMember_ = false;
  LONG rowsLeft_ = 0;
  std::vector<std::pair<std::size_t, int>> drawnLines_;  // drawn members and the lines that name them
};

}  // namespace

Art ParseArt(std::string_view text) { return Parser().Run(text); }

}  // namespace ptrart
