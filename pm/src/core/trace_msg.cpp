#include "core/trace_msg.h"

#include "core/message_names.h"
#include "core/window_table.h"

#include <cinttypes>
#include <cstdint>

namespace pm {

void TraceMessage(const char *how, bool refused, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const WindowClass *windowClass = ClassOfWindow(hwnd);
  const std::string cls = windowClass ? ClassLabel(windowClass->name.c_str()) : "-";
  TraceFormat(TraceChannel::Msg, "%-8s %08" PRIx32 " %-16s %-22s mp1=%08" PRIxPTR " mp2=%08" PRIxPTR "%s",
              how, hwnd, cls.c_str(), MessageLabel(msg).c_str(), reinterpret_cast<std::uintptr_t>(mp1),
              reinterpret_cast<std::uintptr_t>(mp2), refused ? " refused" : "");
}

}  // namespace pm
