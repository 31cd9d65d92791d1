#include "base/trace.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace pm {

namespace trace_detail {

std::atomic<unsigned> channels{kUnread};

unsigned ReadSetting() {
  const char *setting = std::getenv("PM_TRACE");
  SetTraceChannels(setting ? setting : "");
  return channels.load(std::memory_order_relaxed);
}

}  // namespace trace_detail

namespace {

struct Named {
  std::string_view name;
  unsigned bits;
};

constexpr Named kChannels[] = {
    {"msg", static_cast<unsigned>(TraceChannel::Msg)},
    {"listbox", static_cast<unsigned>(TraceChannel::ListBox)},
    {"notebook", static_cast<unsigned>(TraceChannel::Notebook)},
    {"display", static_cast<unsigned>(TraceChannel::Display)},
    {"all", 0xFu},
};

std::string_view NameOf(TraceChannel channel) {
  for (const Named &n : kChannels)
    if (n.bits == static_cast<unsigned>(channel)) return n.name;
  return "?";
}

unsigned ThreadNumber() {
  static std::atomic<unsigned> next{1};
  thread_local const unsigned number = next.fetch_add(1, std::memory_order_relaxed);
  return number;
}

void WriteAll(const std::string &line) {
  // One write keeps lines of different threads whole.
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

void SetTraceChannels(std::string_view setting) {
  unsigned on = 0;
  std::string unknown;
  while (!setting.empty()) {
    const std::size_t comma = setting.find(',');
    std::string_view word = setting.substr(0, comma);
    setting = comma == std::string_view::npos ? std::string_view() : setting.substr(comma + 1);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    if (word.empty()) continue;
    bool known = false;
    for (const Named &n : kChannels)
      if (n.name == word) {
        on |= n.bits;
        known = true;
      }
    if (!known) unknown += (unknown.empty() ? "" : ", ") + std::string(word);
  }
  trace_detail::channels.store(on, std::memory_order_relaxed);
  if (!unknown.empty())
    WriteAll("pm: PM_TRACE names no channel " + unknown +
             " (channels: msg, listbox, notebook, display, all)\n");
}

void TraceLine(TraceChannel channel, std::string_view text) {
  std::string line = "pm:";
  line += NameOf(channel);
  line += ":t" + std::to_string(ThreadNumber()) + " ";
  line += text;
  line += '\n';
  WriteAll(line);
}

void TraceFormat(TraceChannel channel, const char *format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n < 0) return;
  TraceLine(channel,
            std::string_view(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1)));
}

}  // namespace pm
