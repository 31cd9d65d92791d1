#include "core/display_link.h"

#include "base/region.h"
#include "core/access_hook.h"
#include "core/control_module.h"
#include "core/display_waiter.h"
#include "core/focus.h"
#include "core/geometry.h"
#include "core/input.h"
#include "core/paint.h"
#include "core/window_table.h"
#include "core/window_tree.h"
#include "display/display.h"
#include "dos/started_threads.h"
#include "gpi/pointer.h"

#include <pm/win.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <string>
#include <thread>

namespace pm {

namespace {

std::atomic<std::thread::id> displayThread{};

// What the display was last given, to skip updates that change nothing.
struct ShownLayer {
  HWND hwnd;
  LONG x, y, cx, cy;
  bool visible;
  HWND owner;
  bool active, minimized, maximized, enabled;
  std::string title;
  LONG minCx, minCy, maxCx, maxCy;
  const LayerIcon *icon;
  bool operator==(const ShownLayer &) const = default;
};
thread_local std::vector<ShownLayer> lastShown;

// A frame's tracking limits, asked again when its size changed.
struct TrackLimits {
  LONG cx = -1, cy = -1;
  SIZEL min{0, 0}, max{0, 0};
};
thread_local std::map<HWND, TrackLimits> trackLimits;

// A frame's icon as the host takes it, made again only when the frame's icon changes.
struct HostIcon {
  HPOINTER pointer = NULLHANDLE;
  std::shared_ptr<const LayerIcon> icon;
};
thread_local std::map<HWND, HostIcon> hostIcons;

// The pointer's colour pels where its AND mask keeps them, transparent elsewhere.
std::shared_ptr<const LayerIcon> IconOf(HPOINTER hptr) {
  const Pointer *p = FindPointer(hptr);
  if (!p || p->cx <= 0 || p->cy <= 0) return nullptr;
  auto icon = std::make_shared<LayerIcon>();
  icon->cx = p->cx;
  icon->cy = p->cy;
  icon->argb.reserve(std::size_t(p->cx) * std::size_t(p->cy));
  for (LONG y = p->cy - 1; y >= 0; --y)
    for (LONG x = 0; x < p->cx; ++x)
      icon->argb.push_back(p->picture.And(x, y) ? 0u : 0xFF000000u | (p->picture.Color(x, y) & 0xFFFFFFu));
  return icon;
}

// A frame's sizing limits as the frame's procedure, subclasses included,
// answers them to its own tracking; left as they were when it gives none.
void QueryTrackLimits(HWND frame, SIZEL &min, SIZEL &max) {
  TRACKINFO info{};
  info.fs = TF_MOVE;
  if (!WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(TF_MOVE), MPFROMP(&info))) return;
  min = SIZEL{info.ptlMinTrackSize.x, info.ptlMinTrackSize.y};
  max = SIZEL{info.ptlMaxTrackSize.x, info.ptlMaxTrackSize.y};
}

// What a host window needs to know of a top-level window besides its pels:
// its owner, state and title, where the host may move and size it, and its limits.
void DescribeForHost(const Window &w, DisplayLayer &layer, std::map<HWND, TrackLimits> &limits) {
  layer.active = ActiveWindow() == w.hwnd;
  layer.minimized = (w.style & WS_MINIMIZED) != 0;
  layer.maximized = (w.style & WS_MAXIMIZED) != 0;
  if (layer.maximized) layer.restore = w.restore;
  layer.enabled = (w.style & WS_DISABLED) == 0;
  if (const Window *owner = w.owner != NULLHANDLE ? FindRealWindow(w.owner) : nullptr)
    if (const Window *top = TopLevelOf(*owner); top && top != &w) {
      layer.owner = top->hwnd;
      layer.modal = (top->style & WS_DISABLED) != 0;
    }
  const HWND hwnd = w.hwnd;
  const HostTraits traits = kControlModule.hostTraits(hwnd);
  layer.popup = traits.menu;
  if (!traits.frame) return;
  layer.taskList = traits.taskList;
  layer.title = traits.title;
  layer.caption = traits.caption;
  layer.sizeBorder = traits.sizeBorder;
  layer.sizeCorner = traits.sizeCorner;
  const Window *now = FindRealWindow(hwnd);
  if (layer.sizeBorder <= 0 || !now) return;
  TrackLimits known = trackLimits.count(hwnd) ? trackLimits[hwnd] : TrackLimits{};
  if (known.cx != now->cx || known.cy != now->cy) {
    const LONG cx = now->cx, cy = now->cy;
    QueryTrackLimits(hwnd, known.min, known.max);
    known.cx = cx;
    known.cy = cy;
  }
  limits[hwnd] = known;
  layer.minSize = known.min;
  layer.maxSize = known.max;
}

void DescribeIcon(const Window &w, DisplayLayer &layer, std::map<HWND, HostIcon> &icons) {
  if (!kControlModule.hostTraits(w.hwnd).frame) return;
  const HPOINTER pointer = HPOINTER(LONGFROMMR(WinSendMsg(w.hwnd, WM_QUERYICON, MPVOID, MPVOID)));
  HostIcon known = hostIcons.count(w.hwnd) ? hostIcons[w.hwnd] : HostIcon{};
  if (known.pointer != pointer || (pointer != NULLHANDLE && !known.icon)) known = HostIcon{pointer, IconOf(pointer)};
  icons[w.hwnd] = known;
  layer.icon = known.icon;
}
thread_local MessageQueue *attachedQueue = nullptr;
// Host input taken from the display, not yet given to a window: each event
// finds its window only when the queue is ready for it, so that what the
// messages before it did (a capture taken on a press) counts.
thread_local std::deque<InputEvent> pendingInput;
// The key listener took the last key pressed: the text it typed goes too.
thread_local bool textOfTakenKey = false;

// A key the accessibility key listener takes goes to no window.
bool KeptFromWindows(const InputEvent &event) {
  if (event.kind == InputKind::Char) return textOfTakenKey;
  if (event.kind != InputKind::Key) return false;
  textOfTakenKey = false;
  if (!AccessKeysListened()) return false;
  AccessKey key;
  key.press = !event.keyUp;
  key.keySym = event.keySym;
  key.keyCode = event.keyCode;
  key.state = event.keyState;
  key.character = event.keyUp ? 0 : event.character;
  key.time = event.time;
  if (!AccessKeyTaken(key)) return false;
  textOfTakenKey = key.press;
  return true;
}

}  // namespace

void AttachDisplay(ThreadState &state) {
  if (!state.queue) return;
  // One thread runs the display: the first that asks.
  std::thread::id self = std::this_thread::get_id();
  std::thread::id owner{};
  if (!displayThread.compare_exchange_strong(owner, self) && owner != self) return;
  if (!DisplayOpen()) return;
  // A thread that ends may leave a loop with nothing more to wait for.
  SetStartedThreadEndHook(DisplayWake);
  if (attachedQueue != state.queue.get()) {
    state.queue->SetWaiter(MakeDisplayWaiter());
    attachedQueue = state.queue.get();
    lastShown.clear();
    pendingInput.clear();
    StartAccessBridge();
  }
}

bool IsDisplayThread(const ThreadState &state) {
  return state.queue && attachedQueue == state.queue.get() && displayThread.load() == std::this_thread::get_id();
}

void DetachDisplay(ThreadState &state) {
  if (attachedQueue == state.queue.get()) attachedQueue = nullptr;
}

void PumpDisplayInput(ThreadState &) {
  InputEvent event;
  while (DisplayPollInput(event)) pendingInput.push_back(event);
}

bool DeliverNextInput(ThreadState &state) {
  PumpDisplayInput(state);
  if (pendingInput.empty()) return false;
  InputEvent event = pendingInput.front();
  pendingInput.pop_front();
  if (!KeptFromWindows(event)) DeliverInput(state, event);
  return true;
}

bool PresentTopLevels(ThreadState &state) {
  std::vector<HWND> tops = ChildrenOf(*FindWindow(HWND_DESKTOP));
  std::vector<DisplayLayer> layers;
  std::map<HWND, TrackLimits> limits;
  std::map<HWND, HostIcon> icons;
  const bool hostWindows = DisplayShowsHostWindows();
  std::vector<ShownLayer> shown;
  bool damaged = false;
  // The desktop lists its windows from the top; the display wants them from the bottom.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window *w = FindRealWindow(*it);
    if (!w || w->queue != state.queue || !w->top) continue;
    DisplayLayer layer;
    if (hostWindows) {
      DescribeForHost(*w, layer, limits);
      if (Window *still = FindRealWindow(*it)) DescribeIcon(*still, layer, icons);
    }
    // Asking for the limits may have changed or destroyed the window.
    w = FindRealWindow(*it);
    if (!w || !w->top) continue;
    layer.hwnd = w->hwnd;
    layer.surface = w->top->surface;
    layer.x = w->x;
    layer.y = w->y;
    // A window is shown once it has painted: its fresh surface never reaches
    // the screen, even while posted messages keep its first paint waiting.
    bool visible = (w->style & WS_VISIBLE) != 0;
    if (!visible) {
      w->top->painted = false;
    } else if (!w->top->painted && !WaitsForPaint(*w)) {
      w->top->painted = true;
    }
    layer.visible = visible && w->top->painted;
    // Each pel drawn once: drawing notes a rectangle for every primitive, and
    // most of them overlap (a page turn notes some 400 covering one area).
    Region drawn;
    for (const RECTL &r : w->top->damage) drawn.Add(r);
    layer.damage = drawn.Rects();
    w->top->damage.clear();
    damaged = damaged || !layer.damage.empty();
    shown.push_back(ShownLayer{w->hwnd, w->x, w->y, w->cx, w->cy, layer.visible, layer.owner, layer.active,
                               layer.minimized, layer.maximized, layer.enabled, layer.title, layer.minSize.cx, layer.minSize.cy,
                               layer.maxSize.cx, layer.maxSize.cy, layer.icon.get()});
    layers.push_back(std::move(layer));
  }
  trackLimits = std::move(limits);
  hostIcons = std::move(icons);
  if (!damaged && shown == lastShown) return false;
  lastShown = std::move(shown);
  DisplayUpdate(std::move(layers));
  return true;
}

bool TopLevelsChanged(const ThreadState &state) {
  std::vector<HWND> tops = ChildrenOf(*FindWindow(HWND_DESKTOP));
  std::size_t n = 0;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window *w = FindRealWindow(*it);
    if (!w || w->queue != state.queue || !w->top) continue;
    if (!w->top->damage.empty()) return true;
    if (n >= lastShown.size()) return true;
    const ShownLayer &was = lastShown[n];
    if (was.hwnd != w->hwnd || was.x != w->x || was.y != w->y || was.cx != w->cx || was.cy != w->cy ||
        was.visible != ((w->style & WS_VISIBLE) != 0))
      return true;
    ++n;
  }
  return n != lastShown.size();
}

bool ShownTopLevelsChanged(const ThreadState &state) {
  std::vector<HWND> tops = ChildrenOf(*FindWindow(HWND_DESKTOP));
  std::size_t shownBefore = 0;
  for (const ShownLayer &was : lastShown) shownBefore += was.visible ? 1 : 0;
  std::size_t stillShown = 0;
  for (HWND hwnd : tops) {
    const Window *w = FindRealWindow(hwnd);
    if (!w || w->queue != state.queue || !w->top) continue;
    // As PresentTopLevels decides it: visible, and painted at least once.
    const bool visible = (w->style & WS_VISIBLE) != 0 && (w->top->painted || !WaitsForPaint(*w));
    const auto was = std::find_if(lastShown.begin(), lastShown.end(), [&](const ShownLayer &l) { return l.hwnd == hwnd; });
    const bool wasVisible = was != lastShown.end() && was->visible;
    if (visible != wasVisible) return true;
    if (visible) ++stillShown;
  }
  // A shown window that is gone.
  return stillShown != shownBefore;
}

bool DisplayNotReadyYet() { return DisplayStarting(); }

bool DisplayWantsEnd(ThreadState &state) {
  // A loop inside a window procedure (a dialog's, a message box's) is idle
  // only when nothing more is on its way: no timer of this thread, no thread
  // of the program still at work that could post to it.
  if (state.procDepth != 0 && (!state.timers.Empty() || StartedThreadsRunning() > 0)) return false;
  // The queue was found empty before the count was read: a thread may have
  // posted its last message and ended in between, so look again.
  if (state.queue->HasPosted()) return false;
  return DisplayIdle();
}

}  // namespace pm
