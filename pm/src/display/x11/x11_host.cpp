#include "display/x11/x11_host.h"

#include "display/host_lost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace pm {

namespace {

std::optional<std::string> XftDpi(Display *dpy) {
  const char *resources = XResourceManagerString(dpy);
  if (!resources) return std::nullopt;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (!db) return std::nullopt;
  std::optional<std::string> dpi;
  char *type = nullptr;
  XrmValue value{};
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
    dpi = std::string(value.addr);
  XrmDestroyDatabase(db);
  return dpi;
}

std::optional<HostRect> WorkArea(Display *dpy) {
  const Atom workArea = XInternAtom(dpy, "_NET_WORKAREA", True);
  if (workArea == None) return std::nullopt;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), workArea, 0, 4, False, AnyPropertyType, &type, &format, &items,
                         &after, &data) != Success)
    return std::nullopt;
  std::unique_ptr<unsigned char, int (*)(void *)> owned(data, XFree);
  if (type != XA_CARDINAL || format != 32 || items != 4 || !data) return std::nullopt;
  const long *p = reinterpret_cast<const long *>(data);
  return HostRect{int(p[0]), int(p[1]), int(p[2]), int(p[3])};
}

HostRect Intersection(const HostRect &a, const HostRect &b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return HostRect{};
  return HostRect{x0, y0, x1 - x0, y1 - y0};
}

std::optional<HostRect> UsableArea(Display *dpy) {
  const Window root = DefaultRootWindow(dpy);
  std::vector<HostRect> monitors;
  int event = 0, error = 0, major = 0, minor = 0;
  if (XRRQueryExtension(dpy, &event, &error) && XRRQueryVersion(dpy, &major, &minor) &&
      (major > 1 || (major == 1 && minor >= 5))) {
    int count = 0;
    std::unique_ptr<XRRMonitorInfo, void (*)(XRRMonitorInfo *)> list(XRRGetMonitors(dpy, root, True, &count),
                                                                      XRRFreeMonitors);
    for (int k = 0; list && k < count; ++k) {
      const XRRMonitorInfo &m = list.get()[k];
      // The primary monitor first: it is the one taken when the pointer is on none.
      monitors.insert(m.primary ? monitors.begin() : monitors.end(), HostRect{m.x, m.y, m.width, m.height});
    }
  }
  if (monitors.empty()) {
    const int screen = DefaultScreen(dpy);
    monitors.push_back(HostRect{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)});
  }
  Window rootReturn = 0, child = 0;
  int px = 0, py = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  XQueryPointer(dpy, root, &rootReturn, &child, &px, &py, &wx, &wy, &mask);
  HostRect chosen = monitors.front();
  for (const HostRect &m : monitors) {
    if (px >= m.x && px < m.x + m.w && py >= m.y && py < m.y + m.h) {
      chosen = m;
      break;
    }
  }
  if (std::optional<HostRect> work = WorkArea(dpy)) chosen = Intersection(chosen, *work);
  if (chosen.w <= 0 || chosen.h <= 0) return std::nullopt;
  return chosen;
}

// Xlib calls this when a connection breaks, and ends the process itself if it returns.
int EndOnLostServer(Display *dpy) {
  std::string host = "the X server";
  if (const char *name = dpy ? DisplayString(dpy) : nullptr; name && *name) host += std::string(" ") + name;
  EndForLostHost(host.c_str());
}

struct HostAnswers {
  std::optional<HostRect> area;
  std::optional<std::string> xftDpi;
};

// What the program asks of the X host before SDL's start, asked once over one
// short connection.
const HostAnswers &Asked() {
  static const HostAnswers answers = [] {
    HostAnswers a;
    const char *name = std::getenv("DISPLAY");
    if (!name || !*name) return a;
    XSetIOErrorHandler(EndOnLostServer);
    std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(name), XCloseDisplay);
    if (!display) return a;
    a.area = UsableArea(display.get());
    a.xftDpi = XftDpi(display.get());
    return a;
  }();
  return answers;
}

}  // namespace

void X11PrepareProcess() {
  XInitThreads();
  XSetIOErrorHandler(EndOnLostServer);
}

std::optional<std::string> X11XftDpi() { return Asked().xftDpi; }

std::optional<HostRect> X11UsableArea() { return Asked().area; }

void X11MarkModal(void *display, unsigned long window) {
  auto *dpy = static_cast<Display *>(display);
  if (!dpy || window == 0) return;
  const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(dpy, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(dpy, window, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char *>(&modal), 1);
  XFlush(dpy);
}

void X11MarkDialog(void *display, unsigned long window) {
  auto *dpy = static_cast<Display *>(display);
  if (!dpy || window == 0) return;
  const Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
  const Atom dialog = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(dpy, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dialog), 1);
  XFlush(dpy);
}

void X11DropExposesSoFar(void *display, unsigned long window) {
  auto *dpy = static_cast<Display *>(display);
  if (!dpy || window == 0) return;
  XSync(dpy, False);
  XEvent event;
  while (XCheckTypedWindowEvent(dpy, window, Expose, &event)) {
  }
}

int X11ConnectionFd(void *display) { return display ? ConnectionNumber(static_cast<Display *>(display)) : -1; }

}  // namespace pm
