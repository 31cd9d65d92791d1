// Watches the top-level windows of an X server through the DAMAGE extension:
// which are mapped, their sizes, and when each was last drawn into. The
// benchmarks time what a person sees by it: a program's start until its
// window stays quiet, a key press until the last drawing it caused.
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <vector>

class DamageWatch {
 public:
  struct Window {
    xcb_window_t id;
    bool mapped = false, dead = false;
    int area = 0, width = 0, height = 0;
    double first = -1, last = -1;  // damage of at least kSettleArea pels
    double lastAny = -1;           // any damage at all
  };
  static constexpr int kSettleArea = 1024;  // a blinking caret is smaller

  DamageWatch() : start_(std::chrono::steady_clock::now()) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    damage_ = xcb_get_extension_data(c_, &xcb_damage_id);
    if (damage_ == nullptr || !damage_->present) return;
    std::free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 5, 0), nullptr));
    std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, screen_->root, XCB_CW_EVENT_MASK, &mask);
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the selection is active
    ok_ = true;
  }
  ~DamageWatch() { xcb_disconnect(c_); }
  DamageWatch(const DamageWatch &) = delete;
  DamageWatch &operator=(const DamageWatch &) = delete;

  bool Ok() const { return ok_ && !xcb_connection_has_error(c_); }
  xcb_connection_t *Connection() { return c_; }
  // Milliseconds since the watch began.
  double Now() const { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count(); }
  // When the largest mapped window last appeared or was drawn into sizeably.
  double LastEvent() const { return lastEvent_; }

  // Handles every event that has arrived, then waits for more at most waitMs.
  void Pump(int waitMs) {
    while (xcb_generic_event_t *ev = xcb_poll_for_event(c_)) {
      Handle(ev, Now());
      std::free(ev);
    }
    xcb_flush(c_);
    if (waitMs > 0) {
      pollfd pfd{xcb_get_file_descriptor(c_), POLLIN, 0};
      poll(&pfd, 1, waitMs);
    }
  }

  // Of two of the same size the first made: a window manager's frame comes after its window.
  Window *Largest() {
    Window *best = nullptr;
    for (Window &w : windows_)
      if (w.mapped && (best == nullptr || w.area > best->area)) best = &w;
    return best;
  }
  // The largest mapped window that the process pid says is its own (_NET_WM_PID).
  Window *LargestOf(pid_t pid) {
    Window *best = nullptr;
    for (Window &w : windows_)
      if (w.mapped && (best == nullptr || w.area > best->area) && PidOf(w.id) == pid) best = &w;
    return best;
  }
  Window *Find(xcb_window_t id) {
    for (auto w = windows_.rbegin(); w != windows_.rend(); ++w)
      if (w->id == id) return &*w;
    return nullptr;
  }

 private:
  pid_t PidOf(xcb_window_t id) {
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, sizeof name - 1, name), nullptr);
    if (atom == nullptr) return -1;
    xcb_get_property_reply_t *p =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    std::free(atom);
    pid_t pid = -1;
    if (p != nullptr && p->format == 32 && xcb_get_property_value_length(p) == 4)
      pid = pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(p)));
    std::free(p);
    return pid;
  }

  void Handle(xcb_generic_event_t *ev, double t) {
    const uint8_t type = ev->response_type & 0x7f;
    const bool synthetic = (ev->response_type & 0x80) != 0;
    if (type == XCB_CREATE_NOTIFY && !synthetic) {
      auto *e = reinterpret_cast<xcb_create_notify_event_t *>(ev);
      if (e->parent == screen_->root) {
        windows_.push_back(Window{e->window});
        // Its own map and unmap are seen also after a window manager has put it into a frame.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, e->window, XCB_CW_EVENT_MASK, &mask);
        xcb_damage_create(c_, xcb_generate_id(c_), e->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
        xcb_flush(c_);  // before the program can draw into it
        lastEvent_ = t;
      }
    } else if (type == XCB_MAP_NOTIFY && !synthetic) {
      Window *w = Find(reinterpret_cast<xcb_map_notify_event_t *>(ev)->window);
      if (w != nullptr && !w->dead) {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w->id), nullptr);
        if (g != nullptr && g->width >= 32 && g->height >= 32) {
          w->mapped = true;
          w->area = g->width * g->height;
          w->width = g->width;
          w->height = g->height;
          if (Largest() == w) lastEvent_ = t;
        }
        std::free(g);
      }
    } else if (type == XCB_UNMAP_NOTIFY && !synthetic) {
      if (Window *w = Find(reinterpret_cast<xcb_unmap_notify_event_t *>(ev)->window)) w->mapped = false;
    } else if (type == XCB_DESTROY_NOTIFY && !synthetic) {
      if (Window *w = Find(reinterpret_cast<xcb_destroy_notify_event_t *>(ev)->window)) w->mapped = false, w->dead = true;
    } else if (type == damage_->first_event + XCB_DAMAGE_NOTIFY) {
      auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
      Window *w = Find(e->drawable);
      if (w != nullptr && w->mapped) {
        w->lastAny = t;
        if (w->first < 0) w->first = t;
        if (e->area.width * e->area.height >= kSettleArea) {
          w->last = t;
          if (Largest() == w) lastEvent_ = t;
        }
      }
      if (w != nullptr && !w->dead) xcb_damage_subtract(c_, e->damage, XCB_NONE, XCB_NONE);
    }
  }

  xcb_connection_t *c_ = nullptr;
  xcb_screen_t *screen_ = nullptr;
  const xcb_query_extension_reply_t *damage_ = nullptr;
  bool ok_ = false;
  std::chrono::steady_clock::time_point start_;
  std::vector<Window> windows_;
  double lastEvent_ = -1;
};
