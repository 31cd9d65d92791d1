#include "display/event_trace.h"

#include <cinttypes>

namespace pm {

namespace {

const char *KindName(InputKind kind) {
  switch (kind) {
    case InputKind::MouseMove:
      return "MouseMove";
    case InputKind::ButtonDown:
      return "ButtonDown";
    case InputKind::ButtonUp:
      return "ButtonUp";
    case InputKind::Wheel:
      return "Wheel";
    case InputKind::Key:
      return "Key";
    case InputKind::Char:
      return "Char";
    case InputKind::Quit:
      return "Quit";
    case InputKind::HostPlace:
      return "HostPlace";
    case InputKind::HostClose:
      return "HostClose";
    case InputKind::HostMinimize:
      return "HostMinimize";
    case InputKind::HostRestore:
      return "HostRestore";
    case InputKind::HostMaximize:
      return "HostMaximize";
    case InputKind::HostUnmaximize:
      return "HostUnmaximize";
    case InputKind::HostActivate:
      return "HostActivate";
    case InputKind::HostDeactivate:
      return "HostDeactivate";
  }
  return "?";
}

}  // namespace

void TraceDriverStarted(const char *driver, SIZEL desktop, bool hostWindows) {
  TraceFormat(TraceChannel::Display, "%s started: desktop %" PRId32 "x%" PRId32 ", %s", driver, desktop.cx,
              desktop.cy, hostWindows ? "a host window for each top-level window" : "one desktop picture");
}

void TraceDriverEvent(const char *driver, const InputEvent &e) {
  const char *kind = KindName(e.kind);
  const char *mods[] = {e.shift ? " shift" : "", e.ctrl ? " ctrl" : "", e.alt ? " alt" : ""};
  switch (e.kind) {
    case InputKind::Key:
    case InputKind::Char:
      TraceFormat(TraceChannel::Display,
                  "%s event %-14s vk=%04x char=U+%04" PRIX32 " scan=%u%s%s%s%s%s time=%" PRIu32, driver, kind,
                  e.virtualKey, e.character, e.scanCode, e.keyUp ? " up" : "", e.repeat ? " repeat" : "",
                  mods[0], mods[1], mods[2], e.time);
      return;
    case InputKind::HostPlace:
      TraceFormat(TraceChannel::Display,
                  "%s event %-14s %08" PRIx32 " at %" PRId32 ",%" PRId32 " %" PRId32 "x%" PRId32, driver,
                  kind, e.hwnd, e.x, e.y, e.cx, e.cy);
      return;
    case InputKind::HostClose:
    case InputKind::HostMinimize:
    case InputKind::HostRestore:
    case InputKind::HostMaximize:
    case InputKind::HostUnmaximize:
    case InputKind::HostActivate:
    case InputKind::HostDeactivate:
      TraceFormat(TraceChannel::Display, "%s event %-14s %08" PRIx32, driver, kind, e.hwnd);
      return;
    default:
      TraceFormat(TraceChannel::Display,
                  "%s event %-14s at %" PRId32 ",%" PRId32 " button=%d wheel=%" PRId32 "%s%s%s time=%" PRIu32,
                  driver, kind, e.x, e.y, e.button, e.wheel, mods[0], mods[1], mods[2], e.time);
      return;
  }
}

void TraceDriverPresent(const char *driver, std::size_t layers, std::size_t rects) {
  TraceFormat(TraceChannel::Display, "%s present %zu windows, %zu rectangles changed", driver, layers, rects);
}

}  // namespace pm
