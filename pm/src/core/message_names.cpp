#include "core/message_names.h"

#include <pm/help.h>
#include <pm/win.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace pm {

namespace {

// clang-format off
constexpr MessageName kCoreNames[] = {
    PM_NAME(WM_NULL), PM_NAME(WM_CREATE), PM_NAME(WM_DESTROY), PM_NAME(WM_ENABLE), PM_NAME(WM_SHOW),
    PM_NAME(WM_MOVE), PM_NAME(WM_SIZE), PM_NAME(WM_ADJUSTWINDOWPOS), PM_NAME(WM_CALCVALIDRECTS),
    PM_NAME(WM_SETWINDOWPARAMS), PM_NAME(WM_QUERYWINDOWPARAMS), PM_NAME(WM_HITTEST), PM_NAME(WM_ACTIVATE),
    PM_NAME(WM_SETFOCUS), PM_NAME(WM_SETSELECTION), PM_NAME(WM_COMMAND), PM_NAME(WM_SYSCOMMAND),
    PM_NAME(WM_HELP), PM_NAME(WM_PAINT), PM_NAME(WM_TIMER), PM_NAME(WM_CLOSE), PM_NAME(WM_QUIT),
    PM_NAME(WM_SYSCOLORCHANGE), PM_NAME(WM_PRESPARAMCHANGED), PM_NAME(WM_CONTROL), PM_NAME(WM_VSCROLL),
    PM_NAME(WM_HSCROLL), PM_NAME(WM_INITMENU), PM_NAME(WM_MENUSELECT), PM_NAME(WM_MENUEND),
    PM_NAME(WM_DRAWITEM), PM_NAME(WM_MEASUREITEM), PM_NAME(WM_CONTROLPOINTER), PM_NAME(WM_QUERYDLGCODE),
    PM_NAME(WM_INITDLG), PM_NAME(WM_MATCHMNEMONIC), PM_NAME(WM_FORMATFRAME), PM_NAME(WM_UPDATEFRAME),
    PM_NAME(WM_FOCUSCHANGE), PM_NAME(WM_TRACKFRAME), PM_NAME(WM_MINMAXFRAME), PM_NAME(WM_SETICON),
    PM_NAME(WM_QUERYICON), PM_NAME(WM_SETACCELTABLE), PM_NAME(WM_QUERYACCELTABLE), PM_NAME(WM_TRANSLATEACCEL),
    PM_NAME(WM_QUERYTRACKINFO), PM_NAME(WM_QUERYBORDERSIZE), PM_NAME(WM_ERASEBACKGROUND),
    PM_NAME(WM_QUERYFRAMEINFO), PM_NAME(WM_WINDOWPOSCHANGED), PM_NAME(WM_QUERYFRAMECTLCOUNT),
    PM_NAME(WM_MOUSEMOVE), PM_NAME(WM_BUTTON1DOWN), PM_NAME(WM_BUTTON1UP), PM_NAME(WM_BUTTON1DBLCLK),
    PM_NAME(WM_BUTTON2DOWN), PM_NAME(WM_BUTTON2UP), PM_NAME(WM_BUTTON2DBLCLK), PM_NAME(WM_BUTTON3DOWN),
    PM_NAME(WM_BUTTON3UP), PM_NAME(WM_BUTTON3DBLCLK), PM_NAME(WM_CHAR), PM_NAME(WM_BUTTON1CLICK),
    PM_NAME(WM_BUTTON2CLICK), PM_NAME(WM_BUTTON3CLICK), PM_NAME(WM_MOUSEWHEEL), PM_NAME(HM_DISPLAY_HELP),
};
// clang-format on

struct Names {
  std::mutex mutex;
  std::vector<std::span<const MessageName>> tables{std::span<const MessageName>(kCoreNames)};
  std::map<std::string, const char *, std::less<>> classes;
};

Names &Registry() {
  static Names names;
  return names;
}

}  // namespace

void NameMessages(std::span<const MessageName> names) {
  Names &registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (std::span<const MessageName> table : registry.tables)
    if (table.data() == names.data()) return;
  registry.tables.push_back(names);
}

void NameClass(const char *className, const char *name) {
  Names &registry = Registry();
  std::lock_guard lock(registry.mutex);
  registry.classes[className] = name;
}

const char *MessageNameOf(ULONG msg) {
  Names &registry = Registry();
  std::lock_guard lock(registry.mutex);
  for (std::span<const MessageName> table : registry.tables)
    for (const MessageName &entry : table)
      if (entry.msg == msg) return entry.name;
  return nullptr;
}

std::string MessageLabel(ULONG msg) {
  if (const char *name = MessageNameOf(msg)) return name;
  char buf[32];
  if (msg >= WM_USER)
    std::snprintf(buf, sizeof buf, "WM_USER+%" PRIu32, msg - WM_USER);
  else
    std::snprintf(buf, sizeof buf, "0x%04" PRIx32, msg);
  return buf;
}

std::string ClassLabel(const char *className) {
  if (!className) return "-";
  Names &registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(std::string_view(className));
  return it != registry.classes.end() ? it->second : className;
}

}  // namespace pm
