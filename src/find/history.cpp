#include "find/history.h"

#include "content/userfiles.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kHeader = "kliv launch history 1\n";
// A thousand lines of two names each, with room to spare.
constexpr std::size_t kMaxFileBytes = 4u << 20;

template <typename T>
bool ParseNumber(std::string_view text, T &value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> Split(std::string_view line, char at) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t next = line.find(at);
    parts.push_back(line.substr(0, next));
    if (next == std::string_view::npos) return parts;
    line.remove_prefix(next + 1);
  }
}

}  // namespace

std::string LaunchHistory::Key(std::string_view program, std::string_view parameters) {
  std::string key(program);
  key += '\0';
  key += parameters;
  return key;
}

LaunchHistory LaunchHistory::Parse(std::string_view text) {
  LaunchHistory history;
  if (!text.starts_with(kHeader)) return {};
  text.remove_prefix(kHeader.size());
  if (!text.empty() && !text.ends_with('\n')) return {};
  if (!text.empty()) text.remove_suffix(1);
  if (text.empty()) return history;
  for (std::string_view line : Split(text, '\n')) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    LaunchStat stat;
    if (fields.size() != 4 || !ParseNumber(fields[0], stat.count) || stat.count == 0 ||
        !ParseNumber(fields[1], stat.last) || stat.last < 0)
      return {};
    const std::optional<std::string> program = OneLineUnescaped(fields[2]), parameters = OneLineUnescaped(fields[3]);
    if (!program || !parameters || !history.stats_.emplace(Key(*program, *parameters), stat).second) return {};
  }
  if (history.stats_.size() > MAX_HISTORY) return {};
  return history;
}

std::string LaunchHistory::Format() const {
  std::vector<const std::pair<const std::string, LaunchStat> *> lines;
  for (const auto &entry : stats_) lines.push_back(&entry);
  // The latest first; the order of equal times does not depend on the table's.
  std::sort(lines.begin(), lines.end(), [](const auto *a, const auto *b) {
    return a->second.last != b->second.last ? a->second.last > b->second.last : a->first < b->first;
  });
  std::string out(kHeader);
  for (const auto *line : lines) {
    const std::size_t zero = line->first.find('\0');
    out += std::to_string(line->second.count) + '\t' + std::to_string(line->second.last) + '\t';
    out += OneLineEscaped(std::string_view(line->first).substr(0, zero));
    out += '\t';
    out += OneLineEscaped(std::string_view(line->first).substr(zero + 1));
    out += '\n';
  }
  return out;
}

LaunchStat LaunchHistory::Find(std::string_view program, std::string_view parameters) const {
  const auto it = stats_.find(Key(program, parameters));
  return it == stats_.end() ? LaunchStat{} : it->second;
}

void LaunchHistory::Count(std::string_view program, std::string_view parameters, std::int64_t now) {
  LaunchStat &stat = stats_[Key(program, parameters)];
  if (stat.count < UINT32_MAX) ++stat.count;
  stat.last = std::max(stat.last, now);
  while (stats_.size() > MAX_HISTORY) {
    auto oldest = stats_.begin();
    for (auto it = stats_.begin(); it != stats_.end(); ++it)
      if (it->second.last < oldest->second.last ||
          (it->second.last == oldest->second.last && it->first > oldest->first))
        oldest = it;
    stats_.erase(oldest);
  }
}

std::string HistoryFilePath() {
  const std::string folder = UserFolderPath(UserFolder::State);
  return folder.empty() ? std::string() : folder + "/history";
}

LaunchHistory LoadHistory() {
  const std::string path = HistoryFilePath();
  if (path.empty()) return {};
  const std::optional<std::string> text = ReadFileCapped(path, kMaxFileBytes);
  return text ? LaunchHistory::Parse(*text) : LaunchHistory{};
}

bool RecordLaunch(std::string_view program, std::string_view parameters, std::int64_t now) {
  const std::string path = HistoryFilePath();
  if (SnapshotRun() || path.empty()) return false;
  LaunchHistory history = LoadHistory();
  history.Count(program, parameters, now);
  return WriteFileAtomically(path, history.Format());
}
