// The trace that PM_TRACE turns on: PM_TRACE=msg,listbox,notebook,display (or
// all) writes one line on standard error for every message sent, posted and
// dispatched (msg), for what the list box and the notebook are asked and tell
// their owners (listbox, notebook), and for every event a display driver hands
// up (display). Unset, a trace point costs one load and one branch.
#pragma once

#include <atomic>
#include <string_view>

namespace pm {

enum class TraceChannel : unsigned {
  Msg = 1u << 0,
  ListBox = 1u << 1,
  Notebook = 1u << 2,
  Display = 1u << 3
};

namespace trace_detail {
inline constexpr unsigned kUnread = 1u << 31;
extern std::atomic<unsigned> channels;
unsigned ReadSetting();
}  // namespace trace_detail

inline bool TraceOn(TraceChannel channel) {
  unsigned on = trace_detail::channels.load(std::memory_order_relaxed);
  if (on & trace_detail::kUnread) [[unlikely]]
    on = trace_detail::ReadSetting();
  return (on & static_cast<unsigned>(channel)) != 0;
}

// Turns the channels a PM_TRACE value names on and every other off, as the
// first trace point does with the environment's. Names it does not know are
// reported on standard error.
void SetTraceChannels(std::string_view setting);

// Writes "pm:CHANNEL:tN TEXT" as one line; N numbers the threads that trace
// in the order they first do.
void TraceLine(TraceChannel channel, std::string_view text);
void TraceFormat(TraceChannel channel, const char *format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pm
