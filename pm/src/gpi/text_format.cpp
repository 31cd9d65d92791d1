#include "gpi/text_format.h"

#include "gpi/text_layout.h"

#include <pm/font.h>

#include <algorithm>
#include <vector>

namespace pm {

namespace {

bool IsBlank(char32_t c) { return c == ' '; }
bool IsLineEnd(char32_t c) { return c == '\n' || c == '\r'; }

// Shown characters and the index of the mnemonic among them (or -1): a "~"
// marks the character after it and is itself not shown; "~~" shows one "~".
// source holds, for each shown character, its index in the input.
struct Shown {
  std::vector<DecodedChar> chars;
  std::vector<std::size_t> source;
  std::ptrdiff_t mnemonic = -1;
};

Shown ShownChars(std::span<const DecodedChar> chars, bool mnemonics) {
  Shown shown;
  shown.chars.reserve(chars.size());
  shown.source.reserve(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (mnemonics && chars[i].c == '~') {
      if (i + 1 >= chars.size()) break;
      ++i;
      if (chars[i].c != '~' && shown.mnemonic < 0) shown.mnemonic = static_cast<std::ptrdiff_t>(shown.chars.size());
    }
    shown.chars.push_back(chars[i]);
    shown.source.push_back(i);
  }
  return shown;
}

// The first line for word breaking: the words that fit in width, and, among
// what it consumes, the blanks and one line end after them. A first word
// wider than the line is broken after the last character that fits (at least
// one), so that every call makes progress.
struct Line {
  std::size_t shown;     // input characters drawn
  std::size_t consumed;  // input characters used up
};

Line BreakLine(const Font &font, std::span<const DecodedChar> chars, LONG width, bool mnemonics) {
  Shown shown = ShownChars(chars, mnemonics);
  TextRun run = LayOutText(font, shown.chars);
  // The width of the first count input characters as they would be drawn.
  auto widthOf = [&](std::size_t count) {
    auto next = std::lower_bound(shown.source.begin(), shown.source.end(), count);
    if (next == shown.source.end()) return run.advance;
    return run.glyphs[static_cast<std::size_t>(next - shown.source.begin())].x;
  };
  std::size_t end = 0;  // end of the last word that fits
  std::size_t i = 0;
  while (i < chars.size() && IsBlank(chars[i].c)) ++i;
  while (i < chars.size() && !IsLineEnd(chars[i].c)) {
    std::size_t wordEnd = i;
    while (wordEnd < chars.size() && !IsBlank(chars[wordEnd].c) && !IsLineEnd(chars[wordEnd].c)) ++wordEnd;
    if (widthOf(wordEnd) > width) {
      if (end != 0) break;
      std::size_t fit = i + 1;
      while (fit < wordEnd && widthOf(fit + 1) <= width) ++fit;
      return Line{fit, fit};
    }
    end = wordEnd;
    i = wordEnd;
    while (i < chars.size() && IsBlank(chars[i].c)) ++i;
  }
  std::size_t consumed = end;
  while (consumed < chars.size() && IsBlank(chars[consumed].c)) ++consumed;
  if (consumed < chars.size() && chars[consumed].c == '\r') ++consumed;
  if (consumed < chars.size() && chars[consumed].c == '\n') ++consumed;
  return Line{end, consumed};
}

std::int64_t HalfOf(std::int64_t v) { return v >> 1; }

constexpr char32_t kEllipsis = 0x2026;

// A run wider than width is cut after its last whole character that leaves
// room for the ellipsis, blanks before the cut dropped, and the ellipsis put
// behind it; a mnemonic cut away is no longer marked. False when it fits.
bool CutWithEllipsis(const Font &font, Shown &shown, TextRun &run, std::int64_t width) {
  if (run.advance <= width) return false;
  const std::uint32_t end = shown.chars.empty() ? 0 : shown.chars.back().offset + shown.chars.back().length;
  const DecodedChar mark{kEllipsis, end, 0};
  TextRun ellipsis = LayOutText(font, std::span<const DecodedChar>(&mark, 1));
  std::size_t keep = 0;
  while (keep < run.glyphs.size()) {
    const std::int64_t after = keep + 1 < run.glyphs.size() ? run.glyphs[keep + 1].x : run.advance;
    if (after + ellipsis.advance > width) break;
    ++keep;
  }
  while (keep > 0 && IsBlank(run.glyphs[keep - 1].from.c)) --keep;
  const LONG pen = keep < run.glyphs.size() ? run.glyphs[keep].x : run.advance;
  run.glyphs.resize(keep);
  for (PlacedGlyph &g : ellipsis.glyphs) {
    g.x += pen;
    run.glyphs.push_back(std::move(g));
  }
  run.advance = pen + ellipsis.advance;
  if (shown.mnemonic >= static_cast<std::ptrdiff_t>(keep)) shown.mnemonic = -1;
  return true;
}

// Positions far outside any surface are pinned where they still cannot overflow.
LONG Narrow(std::int64_t v) { return static_cast<LONG>(std::clamp<std::int64_t>(v, -(1 << 30), 1 << 30)); }

}  // namespace

LONG FormatText(const TextTarget *target, const FontState &fontState, std::span<const DecodedChar> chars,
                std::uint32_t textBytes, RECTL &rect, TextColours colours, ULONG flags) {
  const Font &font = fontState.Current();
  const FontMetricsData &metrics = MetricsOf(font);
  const bool mnemonics = (flags & DT_MNEMONIC) != 0;

  std::span<const DecodedChar> lineChars = chars;
  std::uint32_t consumedBytes = textBytes;
  if (flags & DT_WORDBREAK) {
    Line line = BreakLine(font, chars, Narrow(std::int64_t{rect.xRight} - rect.xLeft), mnemonics);
    lineChars = chars.first(line.shown);
    consumedBytes = line.consumed < chars.size() ? chars[line.consumed].offset : textBytes;
  }
  Shown shown = ShownChars(lineChars, mnemonics);
  TextRun run = LayOutText(font, shown.chars);

  // Positions are worked out wide: rectangles come from callers and may lie anywhere.
  using Wide = std::int64_t;
  // A cut line starts at the left edge: its beginning is what it keeps.
  const bool cut = (flags & DT_ELLIPSIS) && !(flags & DT_WORDBREAK) &&
                   CutWithEllipsis(font, shown, run, Wide{rect.xRight} - rect.xLeft);
  Wide x = rect.xLeft;
  if (!cut && (flags & DT_RIGHT)) {
    x = Wide{rect.xRight} - run.advance;
  } else if (!cut && (flags & DT_CENTER)) {
    x = rect.xLeft + HalfOf(Wide{rect.xRight} - rect.xLeft - run.advance);
  }
  const Wide lineHeight = metrics.MaxBaselineExt();
  const Wide leading = (flags & DT_EXTERNALLEADING) ? metrics.externalLeading : 0;
  Wide baselineWide;
  if (flags & DT_BOTTOM) {
    baselineWide = Wide{rect.yBottom} + metrics.descender;
  } else if (flags & DT_VCENTER) {
    // A line taller than its rectangle sits on the bottom: what it loses is
    // the room above its letters, not their descenders.
    const Wide spare = std::max<Wide>(Wide{rect.yTop} - rect.yBottom - lineHeight, 0);
    baselineWide = rect.yBottom + HalfOf(spare) + metrics.descender;
  } else {
    baselineWide = Wide{rect.yTop} - leading - metrics.ascender;
  }
  const LONG left = Narrow(x);
  const LONG baseline = Narrow(baselineWide);

  if ((flags & DT_QUERYEXTENT) || !target) {
    if (flags & DT_QUERYEXTENT) {
      rect = RECTL{left, Narrow(Wide{baseline} - metrics.descender), Narrow(Wide{left} + run.advance),
                   Narrow(Wide{baseline} + metrics.ascender)};
    }
    return static_cast<LONG>(consumedBytes);
  }

  const RECTL bound = rect;
  if (flags & DT_ERASERECT) FillTextRect(*target, bound, colours.back, &bound);
  DrawTextRun(*target, run, POINTL{left, baseline}, colours.fore, &bound);

  // Lines under or through the text, drawn as thin rectangles.
  auto line = [&](LONG from, LONG to, LONG top) {
    FillTextRect(*target, RECTL{Narrow(Wide{left} + from), Narrow(Wide{top} - metrics.underlineThickness),
                                Narrow(Wide{left} + to), top},
                 colours.fore, &bound);
  };
  LONG underTop = baseline - metrics.underlinePosition + (metrics.underlineThickness + 1) / 2;
  if ((flags & DT_UNDERSCORE) || fontState.Request().underscore) line(0, run.advance, underTop);
  if ((flags & DT_STRIKEOUT) || fontState.Request().strikeout) {
    line(0, run.advance, baseline + metrics.strikeoutPosition + (metrics.underlineThickness + 1) / 2);
  }
  if (shown.mnemonic >= 0) {
    const PlacedGlyph &marked = run.glyphs[static_cast<std::size_t>(shown.mnemonic)];
    line(marked.x, marked.x + marked.glyph->advance, underTop);
  }
  return static_cast<LONG>(consumedBytes);
}

}  // namespace pm
