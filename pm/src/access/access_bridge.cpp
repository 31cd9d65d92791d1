// Starting the bridge to assistive technologies. The bridge is a module of
// its own beside the program file (pm-atk.so), loaded only where a screen
// reader could listen: a host display, an accessibility bus or a session bus
// to find one on, and no NO_AT_BRIDGE=1. Without them nothing is loaded and
// nothing more is done at start. Once started, the display's waits serve the
// bridge's descriptors and tell it what changed before each wait, and each
// key the host reports goes to it before any window sees it.
#include "access/access_tree.h"
#include "base/trace.h"
#include "core/access_hook.h"
#include "display/display.h"

#include <pm/dos.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace pm {

namespace {

// Where assistive technologies could be listening. The bridge itself asks
// the session bus for the accessibility bus, as every toolkit's does.
bool AccessibilityBusThere() {
  const char *off = std::getenv("NO_AT_BRIDGE");
  if (off && std::strcmp(off, "1") == 0) return false;
  if (const char *a11y = std::getenv("AT_SPI_BUS_ADDRESS"); a11y && *a11y) return true;
  if (const char *session = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
    return *session && std::strncmp(session, "disabled:", 9) != 0;
  // The user's bus at its usual place; without one a start would launch a bus.
  const char *runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return false;
  struct stat st {};
  return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

std::string ProgramPath() {
  char self[4096];
  if (DosQueryModuleName(NULLHANDLE, sizeof self, self) != NO_ERROR) return {};
  return self;
}

class BridgeWatch final : public DisplayWatch {
 public:
  BridgeWatch(std::unique_ptr<AccessTree> tree, AccessBridge *bridge) : tree_(std::move(tree)), bridge_(bridge) {}

  int Prepare(struct pollfd *fds, int capacity, LONG *timeoutMs) override {
    // Also with nothing new: the bridge may hold events from before it listened.
    std::vector<AccessEvent> events = tree_->Flush();
    bridge_->Deliver(events);
    int timeout = *timeoutMs;
    const int count = bridge_->PrepareWait(fds, capacity, &timeout);
    *timeoutMs = timeout;
    return count;
  }

  void Dispatch(struct pollfd *fds, int count) override { bridge_->Dispatch(fds, count); }

 private:
  std::unique_ptr<AccessTree> tree_;
  AccessBridge *bridge_;  // the module's own, for the life of the process
};

// Keys go to the bridge before any window sees them.
class BridgeKeys final : public AccessKeyListener {
 public:
  explicit BridgeKeys(AccessBridge *bridge) : bridge_(bridge) {}
  bool Key(const AccessKey &key) override {
    AccessKeyEvent event;
    event.press = key.press;
    event.keySym = key.keySym;
    event.keyCode = key.keyCode;
    event.state = key.state;
    event.character = key.character;
    event.time = key.time;
    return bridge_->Key(event);
  }

 private:
  AccessBridge *bridge_;
};

void Trace(const char *what, const std::string &detail) {
  if (TraceOn(TraceChannel::Display)) TraceFormat(TraceChannel::Display, "access bridge: %s %s", what, detail.c_str());
}

}  // namespace

void StartAccessBridge() {
  static bool tried = false;
  if (tried) return;
  tried = true;
  if (DisplayWithoutHostChosen() || !AccessibilityBusThere()) return;
  const std::string program = ProgramPath();
  const std::size_t slash = program.rfind('/');
  if (slash == std::string::npos) return;
  const std::string module = program.substr(0, slash + 1) + "pm-atk.so";
  void *handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    Trace("not loaded:", ::dlerror());
    return;
  }
  auto start = reinterpret_cast<StartAccessBridgeFn>(::dlsym(handle, kStartAccessBridgeSymbol));
  if (!start) {
    Trace("no entry point in", module);
    return;
  }
  auto tree = std::make_unique<AccessTree>(program.substr(slash + 1));
  tree->Watch(tree->Root());
  AccessBridge *bridge = start(tree.get());
  if (!bridge) {
    Trace("no accessibility bus answered", "");
    return;
  }
  Trace("started for", tree->ApplicationName());
  // The module stays loaded, and the watch with the tree, until the process ends.
  static std::unique_ptr<BridgeWatch> watch;
  watch = std::make_unique<BridgeWatch>(std::move(tree), bridge);
  DisplaySetWatch(watch.get());
  static std::unique_ptr<BridgeKeys> keys;
  keys = std::make_unique<BridgeKeys>(bridge);
  SetAccessKeyListener(keys.get());
  DisplayWantEveryKey(true);
}

}  // namespace pm
