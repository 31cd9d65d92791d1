#include "controls/control_trace.h"

#include "core/message_names.h"

#include <pm/win.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pm {

namespace {

// At most this many bytes of a text parameter, with control characters escaped.
constexpr std::size_t kTextShown = 60;

std::string Quoted(const char *text) {
  std::string out = " \"";
  std::size_t n = 0;
  for (; text[n] != '\0' && n < kTextShown; ++n) {
    const auto c = static_cast<unsigned char>(text[n]);
    if (c < 0x20 || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += text[n] != '\0' ? "\"..." : "\"";
  return out;
}

}  // namespace

void TraceControlMessage(TraceChannel channel, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, MRESULT result,
                         const char *text) {
  if (msg == WM_MOUSEMOVE || msg == WM_CONTROLPOINTER) return;  // every pel the pointer crosses
  TraceFormat(channel, "%08" PRIx32 " %-22s mp1=%08" PRIxPTR " mp2=%08" PRIxPTR "%s -> %" PRIxPTR, hwnd,
              MessageLabel(msg).c_str(), reinterpret_cast<std::uintptr_t>(mp1),
              reinterpret_cast<std::uintptr_t>(mp2), text ? Quoted(text).c_str() : "",
              reinterpret_cast<std::uintptr_t>(result));
}

void TraceControlNotice(TraceChannel channel, HWND hwnd, HWND owner, const char *what) {
  TraceFormat(channel, "%08" PRIx32 " tells %08" PRIx32 " %s", hwnd, owner, what);
}

}  // namespace pm
