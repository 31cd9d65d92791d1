// Times a program's start on a real X server the way a person sees it: from
// just before it is started to the last sizeable damage event of its largest
// top-level window before the screen stays quiet (every row and icon drawn).
// The program is then ended and its peak resident memory read.
#pragma once

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

// Holds what TimeUntilSettled learns from one run. That function follows new child windows of the
// root, notes the damage to those that are mapped, and copies the figures of the largest one still
// mapped at the end into this struct. Times are milliseconds from just before the fork; -1 means
// that no such damage was seen.
struct DamageTiming {
  double settledMs = -1;  // last damage of at least kSettleArea pels before the quiet time
  double firstMs = -1;    // first damage of that window
  long maxRssKb = 0;
  int width = 0, height = 0;  // of that window
  bool ok = false;
};

inline DamageTiming TimeUntilSettled(const std::vector<std::string> &args, int quietMs = 600, int timeoutMs = 20000) {
  constexpr int kSettleArea = 1024;  // a blinking caret is smaller
  DamageTiming result;
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return result;
  xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_query_extension_reply_t *damage = xcb_get_extension_data(c, &xcb_damage_id);
  if (damage == nullptr || !damage->present) {
    xcb_disconnect(c);
    return result;
  }
  // The Damage extension builds on XFixes, and a client has to negotiate the version of each
  // before it uses them.
  std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
  std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
  // Any reply proves that the server has handled the requests before it, so the program started
  // below cannot create a window unnoticed.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the selection is active

  struct Window {
    xcb_window_t id;
    bool mapped = false, dead = false;
    int area = 0, width = 0, height = 0;
    double first = -1, last = -1;
  };
  std::vector<Window> windows;
  auto find = [&](xcb_window_t id) -> Window * {
    // Searches from the newest, since the server may reuse the id of a destroyed window whose
    // record is still in the list. The pointer holds until the next push_back.
    for (auto w = windows.rbegin(); w != windows.rend(); ++w)
      if (w->id == id) return &*w;
    return nullptr;
  };
  auto largest = [&]() -> Window * {
    Window *best = nullptr;
    for (Window &w : windows)
      if (w.mapped && (best == nullptr || w.area >= best->area)) best = &w;
    return best;
  };

  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  auto now = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
  const pid_t pid = fork();
  if (pid == 0) {
    // execv does not search PATH, so args[0] must be a path. If it fails, _exit ends the child
    // without flushing stdio buffers copied from the parent.
    execv(argv[0], argv.data());
    _exit(127);
  }
  double lastEvent = -1;
  bool exited = false;
  pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
  for (;;) {
    while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
      const double t = now();
      const uint8_t type = ev->response_type & 0x7f;
      const bool synthetic = (ev->response_type & 0x80) != 0;
      if (type == XCB_CREATE_NOTIFY && !synthetic) {
        auto *e = reinterpret_cast<xcb_create_notify_event_t *>(ev);
        if (e->parent == screen->root) {
          windows.push_back(Window{e->window});
          xcb_damage_create(c, xcb_generate_id(c), e->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
          xcb_flush(c);  // before the program can draw into it
          lastEvent = t;
        }
      } else if (type == XCB_MAP_NOTIFY && !synthetic) {
        Window *w = find(reinterpret_cast<xcb_map_notify_event_t *>(ev)->window);
        if (w != nullptr && !w->dead) {
          xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w->id), nullptr);
          // Smaller windows stay unmapped in the list, so they can neither become the largest nor
          // hold up the end.
          if (g != nullptr && g->width >= 32 && g->height >= 32) {
            w->mapped = true;
            w->area = g->width * g->height;
            w->width = g->width;
            w->height = g->height;
            if (largest() == w) lastEvent = t;
          }
          std::free(g);
        }
      } else if (type == XCB_UNMAP_NOTIFY && !synthetic) {
        if (Window *w = find(reinterpret_cast<xcb_unmap_notify_event_t *>(ev)->window)) w->mapped = false;
      } else if (type == XCB_DESTROY_NOTIFY && !synthetic) {
        // A dead record keeps its times but takes no further requests, as its window id is no
        // longer valid.
        if (Window *w = find(reinterpret_cast<xcb_destroy_notify_event_t *>(ev)->window)) w->mapped = false, w->dead = true;
      } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
        auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(ev);
        Window *w = find(e->drawable);
        if (w != nullptr && w->mapped) {
          if (w->first < 0) w->first = t;
          // The first damage counts at any size, the last only from 1024 pels: a 2 x 16 caret (32)
          // is ignored, a 32 x 32 icon (1024) counts.
          if (e->area.width * e->area.height >= kSettleArea) {
            w->last = t;
            if (largest() == w) lastEvent = t;
          }
        }
        // At the bounding-box level the server reports again only when the box grows, so the box
        // is emptied after each event. Otherwise a redraw inside it would go unseen.
        if (w != nullptr && !w->dead) xcb_damage_subtract(c, e->damage, XCB_NONE, XCB_NONE);
      }
      std::free(ev);
    }
    xcb_flush(c);
    const double t = now();
    if (xcb_connection_has_error(c) || t > timeoutMs) break;
    // The quiet time ends the wait but is not part of the result: with the last damage at 150 ms
    // the loop ends after 750 ms and settledMs is 150.
    if (largest() != nullptr && t - lastEvent > quietMs) break;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      // waitpid has reaped the child, so its pid may be given to another process and must not be
      // signalled below.
      exited = true;
      break;
    }
    poll(&pfd, 1, 5);
  }
  if (Window *w = largest()) {
    result.firstMs = w->first;
    result.settledMs = w->last;
    result.width = w->width;
    result.height = w->height;
    result.ok = w->last >= 0 && !exited;
  }
  rusage ru{};
  if (!exited) {
    kill(pid, SIGTERM);
    int status = 0;
    bool reaped = false;
    // Allows about two seconds (200 x 10 ms) for a normal end before SIGKILL. wait4 is used
    // because it also fills in the resource usage.
    for (int i = 0; i < 200 && !reaped; ++i) {
      reaped = wait4(pid, &status, WNOHANG, &ru) == pid;
      if (!reaped) usleep(10000);
    }
    if (!reaped) {
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &ru);
    }
  }
  // Linux gives this in kilobytes. It stays 0 if the program ended by itself, as that path
  // collects no usage.
  result.maxRssKb = ru.ru_maxrss;
  xcb_disconnect(c);
  return result;
}
