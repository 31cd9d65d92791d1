// A document's text as the Text interface counts it: characters, words,
// sentences and lines (a line is a paragraph of the text: a help panel's
// block), offsets in characters.
#pragma once

#include <atk/atk.h>

#include <string>
#include <vector>

namespace pm {

class TextUnits {
 public:
  explicit TextUnits(const std::string &utf8);

  gint Count() const { return static_cast<gint>(starts_.size()); }
  // The characters from start to end (end -1: to the end); newly allocated.
  gchar *Slice(gint start, gint end) const;
  gunichar CharacterAt(gint offset) const;
  // The unit of the granularity that holds offset, or (step -1, +1) the one
  // before or after it; newly allocated, its bounds in *start and *end.
  gchar *At(gint offset, AtkTextGranularity granularity, int step, gint *start, gint *end) const;

 private:
  // The unit [start, end) that holds offset.
  std::pair<gint, gint> Unit(gint offset, AtkTextGranularity granularity) const;
  gunichar Char(gint i) const;

  const std::string &text_;
  std::vector<std::size_t> starts_;  // the byte where each character starts
};

// The granularity the older boundary calls mean.
AtkTextGranularity GranularityOf(AtkTextBoundary boundary);

}  // namespace pm
