#include "access/atk/atk_text_units.h"

#include <algorithm>

namespace pm {

namespace {

bool IsSentenceEnd(gunichar c) { return c == '.' || c == '!' || c == '?'; }

}  // namespace

TextUnits::TextUnits(const std::string &utf8) : text_(utf8) {
  for (const gchar *p = text_.c_str(); *p; p = g_utf8_next_char(p)) starts_.push_back(std::size_t(p - text_.c_str()));
}

gunichar TextUnits::Char(gint i) const {
  return g_utf8_get_char(text_.c_str() + starts_[static_cast<std::size_t>(i)]);
}

gchar *TextUnits::Slice(gint start, gint end) const {
  const gint count = Count();
  if (end < 0 || end > count) end = count;
  start = std::clamp<gint>(start, 0, end);
  const std::size_t from = start < count ? starts_[static_cast<std::size_t>(start)] : text_.size();
  const std::size_t to = end < count ? starts_[static_cast<std::size_t>(end)] : text_.size();
  return g_strndup(text_.c_str() + from, static_cast<gsize>(to - from));
}

gunichar TextUnits::CharacterAt(gint offset) const {
  return offset >= 0 && offset < Count() ? Char(offset) : 0;
}

std::pair<gint, gint> TextUnits::Unit(gint offset, AtkTextGranularity granularity) const {
  const gint count = Count();
  offset = std::clamp<gint>(offset, 0, count);
  if (granularity == ATK_TEXT_GRANULARITY_CHAR) return {offset, std::min(offset + 1, count)};
  auto isBreak = [&](gint i) {
    const gunichar c = Char(i);
    switch (granularity) {
      case ATK_TEXT_GRANULARITY_WORD: return g_unichar_isspace(c) != 0;
      case ATK_TEXT_GRANULARITY_SENTENCE: return c == '\n' || IsSentenceEnd(c);
      default: return c == '\n';
    }
  };
  gint start = offset;
  while (start > 0 && !isBreak(start - 1)) --start;
  gint end = offset;
  while (end < count && !isBreak(end)) ++end;
  // The unit takes the break after it: a word its blanks, a line its line end.
  while (end < count && isBreak(end)) {
    ++end;
    if (granularity != ATK_TEXT_GRANULARITY_WORD) break;
  }
  if (granularity == ATK_TEXT_GRANULARITY_SENTENCE)
    while (end < count && Char(end) == ' ') ++end;
  return {start, end};
}

gchar *TextUnits::At(gint offset, AtkTextGranularity granularity, int step, gint *start, gint *end) const {
  std::pair<gint, gint> unit = Unit(offset, granularity);
  if (step < 0) unit = unit.first > 0 ? Unit(unit.first - 1, granularity) : std::pair<gint, gint>{0, 0};
  if (step > 0) unit = unit.second < Count() ? Unit(unit.second, granularity) : std::pair<gint, gint>{Count(), Count()};
  if (start) *start = unit.first;
  if (end) *end = unit.second;
  return Slice(unit.first, unit.second);
}

AtkTextGranularity GranularityOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR: return ATK_TEXT_GRANULARITY_CHAR;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END: return ATK_TEXT_GRANULARITY_WORD;
    case ATK_TEXT_BOUNDARY_SENTENCE_START:
    case ATK_TEXT_BOUNDARY_SENTENCE_END: return ATK_TEXT_GRANULARITY_SENTENCE;
    default: return ATK_TEXT_GRANULARITY_LINE;
  }
}

}  // namespace pm
