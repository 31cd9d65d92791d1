// Names of the platform's messages for mismatch reports.
#include <pm/win.h>

#include <iterator>

namespace msgseq {

namespace {

struct MessageNameEntry {
  ULONG msg;
  const char *name;
};

// The # operator takes the argument unexpanded, so the text is the WM_ name itself while the first
// member gets its value.
#define MSGSEQ_NAME(m) {m, #m}
constexpr MessageNameEntry kNames[] = {
    MSGSEQ_NAME(WM_NULL),          MSGSEQ_NAME(WM_CREATE),        MSGSEQ_NAME(WM_DESTROY),
    MSGSEQ_NAME(WM_ENABLE),        MSGSEQ_NAME(WM_SHOW),          MSGSEQ_NAME(WM_MOVE),
    MSGSEQ_NAME(WM_SIZE),          MSGSEQ_NAME(WM_ADJUSTWINDOWPOS), MSGSEQ_NAME(WM_ACTIVATE),
    MSGSEQ_NAME(WM_SETFOCUS),      MSGSEQ_NAME(WM_COMMAND),       MSGSEQ_NAME(WM_PAINT),
    MSGSEQ_NAME(WM_TIMER),         MSGSEQ_NAME(WM_CLOSE),         MSGSEQ_NAME(WM_QUIT),
    MSGSEQ_NAME(WM_CONTROL),       MSGSEQ_NAME(WM_ERASEBACKGROUND), MSGSEQ_NAME(WM_MOUSEMOVE),
    MSGSEQ_NAME(WM_BUTTON1DOWN),   MSGSEQ_NAME(WM_BUTTON1UP),     MSGSEQ_NAME(WM_BUTTON1DBLCLK),
    MSGSEQ_NAME(WM_CHAR),
};
#undef MSGSEQ_NAME

}  // namespace

// Linear search of the table. The null result for an unlisted number tells MessageName to fall
// back to the WM_USER+n or hexadecimal form.
const char *PlatformMessageName(ULONG msg) {
  for (const MessageNameEntry &entry : kNames)
    if (entry.msg == msg) return entry.name;
  return nullptr;
}

// Hands the value of WM_USER to msgseq.cpp, which does not include pm/win.h itself.
ULONG FirstUserMessage() { return WM_USER; }

}  // namespace msgseq
