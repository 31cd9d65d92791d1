#include "access/access_class.h"

#include "core/window_table.h"

#include <pm/win.h>

#include <map>
#include <mutex>
#include <string>

namespace pm {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, const AccessDescriber *, std::less<>> byClass;
};

Registry &TheRegistry() {
  static Registry registry;
  return registry;
}

const AccessDescriber kPlainDescriber;

}  // namespace

AccessRole AccessDescriber::Role(HWND, LONG part) const {
  return part == kWholeWindow ? AccessRole::Panel : AccessRole::Ignored;
}

std::string AccessDescriber::Name(HWND hwnd, LONG part) const {
  if (part != kWholeWindow) return {};
  const Window *w = FindRealWindow(hwnd);
  return w ? WithoutMnemonic(w->text) : std::string();
}

RECTL AccessDescriber::Bounds(HWND hwnd, LONG) const {
  RECTL rcl{0, 0, 0, 0};
  WinQueryWindowRect(hwnd, &rcl);
  return rcl;
}

LONG AccessDescriber::PartIndex(HWND hwnd, LONG part) const {
  const LONG parent = PartParent(hwnd, part);
  const LONG count = PartCount(hwnd, parent);
  for (LONG i = 0; i < count; ++i)
    if (PartAt(hwnd, parent, i) == part) return i;
  return -1;
}

void RegisterAccessDescriber(const char *className, const AccessDescriber &describer) {
  Registry &r = TheRegistry();
  std::lock_guard lock(r.mutex);
  r.byClass[className] = &describer;
}

const AccessDescriber &DescriberOf(HWND hwnd) {
  const Window *w = FindRealWindow(hwnd);
  if (!w || !w->windowClass) return kPlainDescriber;
  Registry &r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.byClass.find(w->windowClass->name);
  return it == r.byClass.end() ? kPlainDescriber : *it->second;
}

}  // namespace pm
