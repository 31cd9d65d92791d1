#include "core/window_class.h"

#include <pm/win.h>

#include <map>
#include <memory>
#include <mutex>

namespace pm {

namespace {

// Windows created from a class keep a pointer to it: classes are never dropped,
// and re-registering a name updates its record in place.
struct ClassRegistry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<WindowClass>, std::less<>> classes;
};

ClassRegistry &Registry() {
  static ClassRegistry registry;
  return registry;
}

// Sizes beyond this are a caller's mistake, not a real need.
constexpr ULONG kMaxWindowData = 64 * 1024;

}  // namespace

const WindowClass *FindClass(const char *name) {
  if (!name) return nullptr;
  ClassRegistry &registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto it = registry.classes.find(std::string_view(name));
  return it == registry.classes.end() ? nullptr : it->second.get();
}

}  // namespace pm

using namespace pm;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle, ULONG cbWindowData) {
  if (!pszClassName || !*pszClassName || !pfnWndProc || cbWindowData > kMaxWindowData) return FALSE;
  ClassRegistry &registry = Registry();
  std::lock_guard lock(registry.mutex);
  auto &slot = registry.classes[std::string(pszClassName)];
  if (!slot) {
    slot = std::make_unique<WindowClass>();
    slot->name = pszClassName;
  }
  // Windows that exist keep the procedure they were created with; only the
  // size of the words of new windows changes.
  slot->proc = pfnWndProc;
  slot->style = flStyle;
  slot->cbWindowData = cbWindowData;
  return TRUE;
}
