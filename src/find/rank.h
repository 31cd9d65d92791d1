// Which entries a find text finds, best first. A pure function of the find
// text, the entries (with how often and when each was started) and the time
// now: the notebook's find and its tests call the same.
//
// The order, by how the text is found in an entry's description, the base
// name of its program or its page's tab text:
//   1. a whole word (or run of words) equal to the text;
//   2. the start of the description;
//   3. the start of a word;
//   4. the characters in order with gaps, scored as fuzzy finders do: a
//      character at the start of a word or right after the one before counts
//      more, a gap costs, the first character counts double.
// Within each of the first three the description counts before the program,
// the program before the tab. Only what is still equal then goes to the
// entry started more often and more lately, then to page order: an entry
// that is used a lot never passes one that matches better.
#pragma once

#include "find/findtext.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct LaunchStat {
  std::uint32_t count = 0;  // starts counted
  std::int64_t last = 0;    // the latest, in seconds since 1970
};

struct FindEntry {
  std::string_view description;
  std::string_view program;  // the base name of its program
  std::string_view tab;      // its page's tab text
  LaunchStat started;
};

enum class FindTier : std::uint8_t { WholeWord, DescriptionStart, WordStart, Scattered };

struct FindMatch {
  std::uint32_t entry;  // index into the entries
  FindTier tier;
  std::int32_t score;  // higher is better, within the tier
};

// The entries that text finds, best first; none for a text of blanks.
std::vector<FindMatch> RankEntries(std::string_view text, std::span<const FindEntry> entries, std::int64_t now,
                                   const FindFold &fold);
