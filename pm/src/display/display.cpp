#include "display/display.h"

#include "base/screen.h"
#include "base/settings.h"
#include "base/wake_signal.h"
#include "display/backend_select.h"
#include "display/compositor.h"
#include "display/event_trace.h"
#include "image/png_write.h"

#include <pm/win.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace pm {

namespace {

constexpr Pel kDesktopBackground = MakePel(0x40, 0x80, 0x80);

// Registered while the program starts, so that the first reader of the
// screen size, whichever module it is in, already finds the host's answer.
[[maybe_unused]] const bool hostScreenRegistered =
    (SetHostScreenQuery(ChosenDriverScreenSize), SetHostScaleQuery(ChosenDriverScale), true);

struct DisplayState {
  // Guards backend for DisplayWake from other threads; the owning thread
  // changes it only under the lock and reads it without.
  std::mutex mutex;
  std::unique_ptr<DisplayBackend> backend;
  std::optional<Compositor> compositor;
  SIZEL screen{0, 0};
  // With host windows nothing shows the desktop picture: it is composed only
  // when asked for (a snapshot, a test), from the latest stack of windows.
  bool composeOnDemand = false;
  std::optional<std::vector<DisplayLayer>> uncomposed;
  // The desktop's first picture goes to the host together with the first
  // windows, in one present, instead of as a bare background before them.
  bool presentAll = false;
  WakeSignal unopened;  // waiting before the display is open
  std::atomic<int> waiting{0};
  DisplayWatch *watch = nullptr;  // descriptors served in the display's waits
  std::optional<std::string> snapshotPath;
  bool snapshotTaken = false;
  // A display starting on a thread of its own, so that the program goes
  // on making its windows meanwhile; the owning thread takes it over at its
  // first use that needs the host (FinishOpening).
  std::thread opening;
  std::unique_ptr<DisplayBackend> starting;
  bool startingOk = false;               // written by the opening thread before it ends
  std::optional<Compositor> startingCompositor;  // the desktop, made meanwhile where it is shown
  std::atomic<bool> startingDone{false};
  std::vector<std::string> fallbacks;    // to try in order when it cannot start

  ~DisplayState() {
    // A program that ends before its first picture still lets the start finish.
    if (opening.joinable()) opening.join();
  }
};

DisplayState &State() {
  static DisplayState state;
  return state;
}

const Surface &EmptySurface() {
  static const Surface empty;
  return empty;
}

Compositor &Composed(DisplayState &s) {
  if (!s.compositor) s.compositor.emplace(s.screen.cx, s.screen.cy, kDesktopBackground);
  if (s.uncomposed) {
    s.compositor->Update(std::move(*s.uncomposed));
    s.uncomposed.reset();
    // The damage of the updates in between was never composed.
    s.compositor->RecomposeAll();
  }
  return *s.compositor;
}

}  // namespace

namespace {

void Install(DisplayState &s, std::unique_ptr<DisplayBackend> backend, SIZEL size,
             std::optional<Compositor> made = std::nullopt) {
  s.screen = size;
  s.compositor.reset();
  if (made && made->Desktop().Width() == size.cx && made->Desktop().Height() == size.cy) s.compositor = std::move(made);
  s.uncomposed.reset();
  s.composeOnDemand = backend->ShowsHostWindows();
  if (const char *snapshot = std::getenv("PM_SNAPSHOT"); snapshot && *snapshot) s.snapshotPath = snapshot;
  s.snapshotTaken = false;
  {
    std::lock_guard lock(s.mutex);
    s.backend = std::move(backend);
  }
  // A wake-up that came before the display opened is handed on, not lost.
  if (s.unopened.Wait(0)) s.backend->Wake();
  s.presentAll = !s.composeOnDemand;
  if (TraceOn(TraceChannel::Display)) TraceDriverStarted(s.backend->Name(), size, s.composeOnDemand);
}

bool OpenFirstThatStarts(DisplayState &s, const std::vector<std::string> &order, SIZEL size,
                         std::unique_ptr<DisplayBackend> first = nullptr) {
  for (const std::string &name : order) {
    std::unique_ptr<DisplayBackend> backend = first ? std::move(first) : MakeBackend(name);
    if (backend) backend->PrepareHost();
    if (!backend || !backend->Init(size.cx, size.cy)) {
      std::fprintf(stderr, "pm: display \"%s\" cannot start; trying the next\n", name.c_str());
      continue;
    }
    Install(s, std::move(backend), size);
    return true;
  }
  return false;
}

// The display started on its thread is taken over here, or the next one that
// starts. wait false: only when it has started already.
void FinishOpening(DisplayState &s, bool wait = true) {
  if (!s.opening.joinable() || (!wait && !s.startingDone.load(std::memory_order_acquire))) return;
  s.opening.join();
  std::unique_ptr<DisplayBackend> backend = std::move(s.starting);
  s.startingDone = false;
  std::optional<Compositor> made = std::move(s.startingCompositor);
  s.startingCompositor.reset();
  if (backend && s.startingOk) {
    Install(s, std::move(backend), ConfiguredScreenSize(), std::move(made));
    return;
  }
  if (backend) {
    if (const std::string why = backend->StartFailure(); !why.empty())
      std::fprintf(stderr, "pm: display \"%s\": %s\n", backend->Name(), why.c_str());
    std::fprintf(stderr, "pm: display \"%s\" cannot start; trying the next\n", backend->Name());
  }
  OpenFirstThatStarts(s, s.fallbacks, ConfiguredScreenSize());
}

}  // namespace

bool DisplayOpen() {
  DisplayState &s = State();
  if (s.backend || s.opening.joinable()) return true;
  std::vector<std::string> order = ChosenBackendOrder();
  std::unique_ptr<DisplayBackend> first = order.empty() ? nullptr : MakeBackend(order.front());
  // A host's display may take long to start, and nothing needs it before the
  // first picture: such a one starts beside the program's own start-up.
  if (first && first->StartsBeside()) {
    s.starting = std::move(first);
    // What the host's libraries read from the environment is set here, not beside the program's own reading of it.
    s.starting->PrepareHost();
    s.fallbacks.assign(order.begin() + 1, order.end());
    s.startingOk = false;
    s.startingDone = false;
    s.opening = std::thread([&s] {
      // The desktop's size may need the host's answer to a question the
      // program's thread is asking meanwhile: it is taken after the host's start.
      s.startingOk = s.starting->StartHost();
      if (s.startingOk) {
        const SIZEL size = ConfiguredScreenSize();
        s.startingOk = s.starting->Init(size.cx, size.cy);
        if (s.startingOk && !s.starting->ShowsHostWindows())
          s.startingCompositor.emplace(size.cx, size.cy, kDesktopBackground);
      }
      s.startingDone.store(true, std::memory_order_release);
      // The owning thread may be waiting for its first message already.
      s.unopened.Wake();
    });
    return true;
  }
  return OpenFirstThatStarts(s, order, ConfiguredScreenSize(), std::move(first));
}

void DisplayClose() {
  DisplayState &s = State();
  FinishOpening(s);
  std::unique_ptr<DisplayBackend> backend;
  {
    std::lock_guard lock(s.mutex);
    backend = std::move(s.backend);
  }
  if (!backend) return;
  backend->Quit();
  s.compositor.reset();
  s.uncomposed.reset();
  s.snapshotPath.reset();
}

bool DisplayWithoutHostChosen() {
  std::optional<std::string> setting = PlatformSetting("PM_DISPLAY", "Display");
  const DisplayDriver *driver = setting ? FindDisplayDriver(*setting) : nullptr;
  return driver && !driver->hostNamed;
}

bool DisplayChosenOrReachable() {
  if (DisplayWithoutHostChosen()) return true;
  // The host of the first driver that needs one decides.
  const DisplayDriver *host = nullptr;
  for (const std::string &name : ChosenBackendOrder(false))
    if (const DisplayDriver *driver = FindDisplayDriver(name); driver && driver->hostNamed) {
      host = driver;
      break;
    }
  if (!host || !host->hostNamed()) return false;
  // The host's start is the longest step before the first picture, and needs
  // no answer of the host's that the program's own questions would give it.
  DisplayOpen();
  return !host->hostAnswers || host->hostAnswers();
}

bool DisplayStarting() {
  DisplayState &s = State();
  return s.opening.joinable() && !s.startingDone.load(std::memory_order_acquire);
}

bool DisplayIsOpen() {
  DisplayState &s = State();
  return s.backend != nullptr || s.opening.joinable();
}

const char *DisplayBackendName() {
  DisplayState &s = State();
  FinishOpening(s);
  return s.backend ? s.backend->Name() : "";
}

bool DisplayShowsHostWindows() {
  DisplayState &s = State();
  FinishOpening(s);
  return s.backend && s.backend->ShowsHostWindows();
}

std::optional<HostRect> DisplayHostRect(HWND top, const RECTL &topRect, const RECTL &r) {
  DisplayState &s = State();
  FinishOpening(s);
  if (!s.backend) return std::nullopt;
  return s.backend->HostRectOf(top, topRect, r);
}

std::vector<RECTL> DisplayMonitors() {
  DisplayState &s = State();
  FinishOpening(s);
  if (!s.backend) return {};
  if (s.backend->ShowsHostWindows()) return s.backend->Monitors();
  // The desktop shown whole is the one place there is.
  const SIZEL desktop = ConfiguredScreenSize();
  return {RECTL{0, 0, desktop.cx, desktop.cy}};
}

void DisplayUpdate(std::vector<DisplayLayer> layers) {
  DisplayState &s = State();
  FinishOpening(s);
  if (!s.backend) return;
  s.backend->PresentWindows(layers);
  if (s.composeOnDemand) {
    if (TraceOn(TraceChannel::Display)) {
      std::size_t rects = 0;
      for (const DisplayLayer &layer : layers) rects += layer.damage.size();
      TraceDriverPresent(s.backend->Name(), layers.size(), rects);
    }
    s.uncomposed = std::move(layers);
    return;
  }
  const std::size_t shown = layers.size();
  Compositor &compositor = Composed(s);
  std::vector<RECTL> dirty = compositor.Update(std::move(layers));
  if (s.presentAll) {
    dirty.assign(1, RECTL{0, 0, compositor.Desktop().Width(), compositor.Desktop().Height()});
    s.presentAll = false;
  }
  if (TraceOn(TraceChannel::Display)) TraceDriverPresent(s.backend->Name(), shown, dirty.size());
  if (!dirty.empty()) s.backend->Present(compositor.Desktop(), dirty);
}

const Surface &DisplayDesktop() {
  DisplayState &s = State();
  FinishOpening(s);
  return s.backend ? Composed(s).Desktop() : EmptySurface();
}

bool DisplayPollInput(InputEvent &event) {
  DisplayState &s = State();
  // No host input comes before the display has started.
  FinishOpening(s, false);
  if (!s.backend || !s.backend->PollEvent(event)) return false;
  if (TraceOn(TraceChannel::Display)) TraceDriverEvent(s.backend->Name(), event);
  return true;
}

void DisplayWait(LONG timeoutMs) {
  DisplayState &s = State();
  FinishOpening(s, false);
  s.waiting.fetch_add(1);
  if (s.backend && s.watch) {
    constexpr int kWatched = 16;
    struct pollfd fds[kWatched];
    const int count = std::clamp(s.watch->Prepare(fds, kWatched, &timeoutMs), 0, kWatched);
    s.backend->WaitEventOn(timeoutMs, std::span<struct pollfd>(fds, std::size_t(count)));
    s.watch->Dispatch(fds, count);
  } else if (s.backend) {
    s.backend->WaitEvent(timeoutMs);
  } else {
    s.unopened.Wait(timeoutMs);
  }
  s.waiting.fetch_sub(1);
}

void DisplaySetWatch(DisplayWatch *watch) { State().watch = watch; }

void DisplayServeWatch() {
  DisplayState &s = State();
  if (!s.watch) return;
  constexpr int kWatched = 16;
  struct pollfd fds[kWatched];
  LONG timeoutMs = 0;
  const int count = std::clamp(s.watch->Prepare(fds, kWatched, &timeoutMs), 0, kWatched);
  while (::poll(fds, nfds_t(count), 0) < 0 && errno == EINTR) {
  }
  s.watch->Dispatch(fds, count);
}

namespace {
std::atomic<bool> everyKeyWanted{false};
}  // namespace

void DisplayWantEveryKey(bool wanted) { everyKeyWanted.store(wanted, std::memory_order_relaxed); }
bool DisplayEveryKeyWanted() { return everyKeyWanted.load(std::memory_order_relaxed); }

void DisplayWake() {
  DisplayState &s = State();
  std::lock_guard lock(s.mutex);
  if (s.backend)
    s.backend->Wake();
  else
    s.unopened.Wake();
}

bool DisplayWaiting() { return State().waiting.load() > 0; }

bool DisplayIdle() {
  DisplayState &s = State();
  FinishOpening(s);
  if (!s.backend || !s.snapshotPath || s.snapshotTaken) return false;
  s.snapshotTaken = true;
  // The program ends either way: a screenshot run that cannot write its file
  // must not stay on screen waiting for a user who is not there.
  if (!DisplayWriteDesktopPng(*s.snapshotPath))
    std::fprintf(stderr, "pm: cannot write the snapshot %s\n", s.snapshotPath->c_str());
  return true;
}

bool DisplayWriteDesktopPng(const std::string &path) {
  DisplayState &s = State();
  FinishOpening(s);
  return s.backend && WritePng(Composed(s).Desktop(), path);
}

bool DisplayWriteWindowPng(HWND hwnd, const std::string &path) {
  DisplayState &s = State();
  FinishOpening(s);
  if (!s.backend) return false;
  const DisplayLayer *layer = Composed(s).Find(hwnd);
  return layer && layer->surface && WritePng(*layer->surface, path);
}

}  // namespace pm

BOOL WinQueryDisplayReachable() { return pm::DisplayChosenOrReachable() ? TRUE : FALSE; }

ULONG WinQueryMonitorRects(HWND, ULONG cMax, PRECTL prcl) {
  const std::vector<RECTL> monitors = pm::DisplayMonitors();
  for (std::size_t i = 0; prcl != nullptr && i < monitors.size() && i < cMax; ++i) prcl[i] = monitors[i];
  return static_cast<ULONG>(monitors.size());
}
