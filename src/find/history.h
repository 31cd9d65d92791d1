// How often and when each program was started from the notebook, kept between
// starts in the user's state folder (history), for finding: an entry started
// often and lately comes first among equal matches. A program is known by its
// program and parameters as its entry gives them. Only the most recent
// MAX_HISTORY are kept; a file that is missing, unreadable, too large or not
// such a file counts as an empty history.
#pragma once

#include "find/rank.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

inline constexpr std::size_t MAX_HISTORY = 1000;

class LaunchHistory {
 public:
  // The history in text (the file's content); empty when text is not one.
  static LaunchHistory Parse(std::string_view text);
  std::string Format() const;

  LaunchStat Find(std::string_view program, std::string_view parameters) const;
  // One start more, at now; the oldest beyond MAX_HISTORY are forgotten.
  void Count(std::string_view program, std::string_view parameters, std::int64_t now);
  std::size_t Size() const { return stats_.size(); }

 private:
  static std::string Key(std::string_view program, std::string_view parameters);
  std::unordered_map<std::string, LaunchStat> stats_;
};

// The history file; empty when the user has no state folder.
std::string HistoryFilePath();
// The history as the file holds it now.
LaunchHistory LoadHistory();
// Counts a start in the file (read again, counted, written whole through a
// temporary file). A snapshot run keeps nothing. FALSE when it was not written.
bool RecordLaunch(std::string_view program, std::string_view parameters, std::int64_t now);
