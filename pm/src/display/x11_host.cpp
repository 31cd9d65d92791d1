#include "display/x11_host.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>
#include <memory>

namespace pm {

std::optional<std::string> X11XftDpi() {
  const char *name = std::getenv("DISPLAY");
  if (!name || !*name) return std::nullopt;
  std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(name), XCloseDisplay);
  if (!display) return std::nullopt;
  const char *resources = XResourceManagerString(display.get());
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

void X11MarkModal(void *display, unsigned long window) {
  auto *dpy = static_cast<Display *>(display);
  if (!dpy || window == 0) return;
  const Atom state = XInternAtom(dpy, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(dpy, "_NET_WM_STATE_MODAL", False);
  // Appending keeps states the property already holds.
  XChangeProperty(dpy, window, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char *>(&modal), 1);
  XFlush(dpy);
}

void X11DropExposesSoFar(void *display, unsigned long window) {
  auto *dpy = static_cast<Display *>(display);
  if (!dpy || window == 0) return;
  // False leaves the events in the queue, so the loop below can remove just this window's Expose
  // events.
  XSync(dpy, False);
  XEvent event;
  while (XCheckTypedWindowEvent(dpy, window, Expose, &event)) {
  }
}

}  // namespace pm
