// The sdl display: every visible top-level window is a borderless host window
// of its own, of exactly its size at its place. The window system keeps
// drawing its own frames; the host's window manager moves and sizes them
// through hit-testing (the title bar drags, the sizing border sizes), and what
// the host does to a window comes back as input events for the window system
// to carry out. Pels are copied from each window's surface into its host
// window's framebuffer, only where they changed.
//
// Under Wayland the compositor places the windows: their places on the
// desktop mean nothing to it, and SDL 2 can place no pop-up window next to
// another, so a menu is drawn inside the host window of its owner instead of
// in one of its own (a click outside the program's windows takes the focus
// away, which closes the menu as a click elsewhere does).
#include "base/host_environment.h"
#include "base/region.h"
#include "display/backend_select.h"
#include "display/sdl/host_screen.h"
#include "display/sdl/sdl_backend.h"
#include "display/sdl/sdl_canvas.h"
#include "display/sdl/sdl_events.h"
#include "display/wayland/wayland_host.h"
#include "display/x11/x11_host.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace pm {

namespace {

// A largest size that no screen reaches (X keeps sizes in 16 bits).
constexpr int kUnlimitedSide = 32767;

struct HostWindow {
  HWND hwnd = NULLHANDLE;
  SDL_Window *window = nullptr;  // nullptr: a menu drawn inside another host window
  Uint32 id = 0;
  DisplayLayer layer;         // as last shown, without damage
  HostRect rect;              // as last set here or reported by the host
  bool shown = false;
  bool hostMinimized = false;
  bool hostMaximized = false;  // by the window manager: the largest size no longer holds
  HostRect restoreRect;        // where a maximised window comes back to
  bool fullCopy = true;       // the framebuffer must be filled anew
  bool limitsPending = false;  // sizing limits not given to the host yet
  HWND transientFor = NULLHANDLE;
  const HostMapping *map = nullptr;
  SdlCanvas canvas;            // the pixels, where the host keeps none for the window
  HWND inside = NULLHANDLE;    // a menu without a window of its own: the host window it is drawn in
  bool menusChanged = false;   // the menus drawn inside this window are to be drawn again
};

// What SDL must be told before its video starts for this display.
void PrepareSdlWindowsVideo() {
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window manager's task list and a .desktop file's StartupWMClass know the program by this name.
  SetForHostLibraries("SDL_VIDEO_X11_WMCLASS", "kliv");
}

SDL_HitTestResult HitTest(SDL_Window *, const SDL_Point *p, void *data) {
  const HostWindow &hw = *static_cast<const HostWindow *>(data);
  const DisplayLayer &l = hw.layer;
  if (!l.surface || !l.enabled) return SDL_HITTEST_NORMAL;
  const LONG cx = l.surface->Width(), cy = l.surface->Height();
  const LONG x = hw.map->ToPels(p->x), y = cy - 1 - hw.map->ToPels(p->y);  // window coordinates, y upwards
  if (RectContains(l.caption, x, y)) return SDL_HITTEST_DRAGGABLE;
  const LONG b = l.sizeBorder;
  if (b <= 0 || x < 0 || y < 0 || x >= cx || y >= cy) return SDL_HITTEST_NORMAL;
  if (x >= b && y >= b && x < cx - b && y < cy - b) return SDL_HITTEST_NORMAL;
  const bool left = x < l.sizeCorner, right = x >= cx - l.sizeCorner;
  const bool bottom = y < l.sizeCorner, top = y >= cy - l.sizeCorner;
  if (top && left) return SDL_HITTEST_RESIZE_TOPLEFT;
  if (top && right) return SDL_HITTEST_RESIZE_TOPRIGHT;
  if (bottom && left) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
  if (bottom && right) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
  if (x < b) return SDL_HITTEST_RESIZE_LEFT;
  if (x >= cx - b) return SDL_HITTEST_RESIZE_RIGHT;
  if (y < b) return SDL_HITTEST_RESIZE_BOTTOM;
  return SDL_HITTEST_RESIZE_TOP;
}

class SdlWindows final : public SdlDisplay {
 public:
  ~SdlWindows() override { Quit(); }

  void PrepareHost() override {
    SdlDisplay::PrepareHost();
    PrepareSdlWindowsVideo();
  }

  bool ShowsHostWindows() const override { return true; }

  bool Init(LONG cx, LONG cy) override {
    if (!StartVideo()) return false;
    const std::optional<HostScreen> host = ChosenHostScreen();
    // A pel is a host pixel: a larger scale is drawn at the screen's pixels
    // (DisplayScale). The compositor counts in logical units of the output's
    // scale; X in pixels.
    pixelsPerUnit_ = 1;
    if (OnWayland())
      if (std::optional<WaylandOutput> output = WaylandFirstOutput()) pixelsPerUnit_ = std::max(output->scale, 1);
    map_ = HostMapping(host ? host->area : HostRect{}, SIZEL{cx, cy}, pixelsPerUnit_);
    return true;
  }

  void Quit() override {
    for (auto &hw : windows_) Destroy(*hw);
    windows_.clear();
    StopVideo();
  }

  const char *Name() const override { return "sdl"; }

  // Where the host window lies now (under Wayland, whose compositor tells no
  // place, its own top left), and r's place in it.
  std::optional<HostRect> HostRectOf(HWND top, const RECTL &topRect, const RECTL &r) const override {
    const HostWindow *hw = FindShown(top);
    if (!hw) return std::nullopt;
    LONG dx = r.xLeft - topRect.xLeft, dy = topRect.yTop - r.yTop;
    // A menu drawn inside another host window lies where it is drawn there.
    if (!hw->window) {
      const HostWindow *host = FindShown(hw->inside);
      if (!host || !host->window || !host->layer.surface || !hw->layer.surface) return std::nullopt;
      dx += hw->layer.x - host->layer.x;
      dy += (host->layer.y + host->layer.surface->Height()) - (hw->layer.y + hw->layer.surface->Height());
      hw = host;
    }
    int x = 0, y = 0;
    SDL_GetWindowPosition(hw->window, &x, &y);
    return HostRect{x + map_.ToUnits(dx), y + map_.ToUnits(dy), map_.SizeToUnits(r.xRight - r.xLeft),
                    map_.SizeToUnits(r.yTop - r.yBottom)};
  }

  // Under X the program places its windows; a Wayland compositor places them itself.
  std::vector<RECTL> Monitors() const override {
    std::vector<RECTL> monitors;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return monitors;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
      SDL_Rect r;
      if (SDL_GetDisplayUsableBounds(i, &r) != 0 || r.w <= 0 || r.h <= 0) continue;
      const LONG cx = map_.ToPels(r.w);
      const LONG cy = map_.ToPels(r.h);
      const POINTL origin = map_.WindowOrigin(r.x, r.y, cy);
      monitors.push_back(RECTL{origin.x, origin.y, origin.x + cx, origin.y + cy});
    }
    return monitors;
  }

  void PresentWindows(std::span<const DisplayLayer> layers) override {
    // The windows that stay or come are shown first and those that go are
    // taken away after them, so that where one window takes another's place
    // (a dialog's for the main window's) the screen is never without either.
    HWND top = NULLHANDLE, active = NULLHANDLE;
    bool popupShown = false;
    const auto wanted = [](const DisplayLayer &l) {
      return l.visible && l.surface && l.surface->Width() > 0 && l.surface->Height() > 0;
    };
    for (const DisplayLayer &l : layers) {
      if (!wanted(l)) continue;
      top = l.hwnd;
      if (l.active) active = l.hwnd;
      popupShown = popupShown || l.popup;
      HostWindow *hw = Find(l.hwnd);
      if (!hw) hw = Create(l);
      if (!hw) continue;
      Update(*hw, l);
    }
    for (const DisplayLayer &l : layers) {
      HostWindow *hw = wanted(l) ? nullptr : Find(l.hwnd);
      if (!hw) continue;
      if (hw->shown) {
        if (hw->window) SDL_HideWindow(hw->window);
        else MenuMoved(*hw);
        hw->shown = false;
      }
      hw->layer = Stripped(l);
    }
    for (auto &hw : windows_) {
      if (!hw->limitsPending) continue;
      hw->limitsPending = false;
      ApplyLimits(*hw, hw->layer);
    }
    // Gone from the stack: the window was destroyed.
    std::erase_if(windows_, [&](const std::unique_ptr<HostWindow> &hw) {
      const bool gone = std::none_of(layers.begin(), layers.end(), [&](const DisplayLayer &l) { return l.hwnd == hw->hwnd; });
      if (gone) {
        if (!hw->window && hw->shown) MenuMoved(*hw);
        Destroy(*hw);
      }
      return gone;
    });
    DrawMenusInside();
    // The window system's top window and its active one are the host's too;
    // raising asks the window manager to activate, which would also bring a
    // minimised window back. A Wayland compositor keeps the stacking and the
    // focus to itself: SDL 2 asks it for an activation that may arrive after
    // the window has gone, which some compositors (sway 1.7) do not survive.
    const auto raisable = [this](const HostWindow *hw) {
      return hw && hw->window && !OnWayland() && !hw->layer.minimized && !hw->hostMinimized;
    };
    if (active != NULLHANDLE && active != lastActive_) {
      if (HostWindow *hw = Find(active); raisable(hw) && SDL_GetKeyboardFocus() != hw->window) SDL_RaiseWindow(hw->window);
    } else if (top != NULLHANDLE && top != lastTop_) {
      if (HostWindow *hw = Find(top); raisable(hw) && !hw->layer.popup) SDL_RaiseWindow(hw->window);
    }
    lastActive_ = active;
    lastTop_ = top;
    // While a menu is open the pointer is held, so that a click anywhere,
    // also outside every window of the program, reaches the menu and closes it.
    if (popupShown != captured_ && !OnWayland()) {
      SDL_CaptureMouse(popupShown ? SDL_TRUE : SDL_FALSE);
      captured_ = popupShown;
    }
  }

 private:
  static DisplayLayer Stripped(const DisplayLayer &l) {
    DisplayLayer copy = l;
    copy.damage.clear();
    return copy;
  }

  HostWindow *Find(HWND hwnd) {
    for (auto &hw : windows_)
      if (hw->hwnd == hwnd) return hw.get();
    return nullptr;
  }

  const HostWindow *FindShown(HWND hwnd) const {
    for (const auto &hw : windows_)
      if (hw->hwnd == hwnd && hw->shown) return hw.get();
    return nullptr;
  }

  HostWindow *FindById(Uint32 id) {
    for (auto &hw : windows_)
      if (hw->window && hw->id == id) return hw.get();
    return nullptr;
  }

  static void Destroy(HostWindow &hw) {
    // The renderer goes before its window.
    hw.canvas.Drop();
    if (hw.window) SDL_DestroyWindow(hw.window);
    hw.window = nullptr;
  }

  HostWindow *Create(const DisplayLayer &l) {
    if (l.popup && OnWayland()) {
      auto hw = std::make_unique<HostWindow>();
      hw->hwnd = l.hwnd;
      hw->layer = Stripped(l);
      hw->map = &map_;
      windows_.push_back(std::move(hw));
      return windows_.back().get();
    }
    const HostRect r = map_.ToHost(l.x, l.y, l.surface->Width(), l.surface->Height());
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    if (l.popup) flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    else if (!l.taskList) flags |= SDL_WINDOW_SKIP_TASKBAR;
    if (l.sizeBorder > 0) flags |= SDL_WINDOW_RESIZABLE;
    // The pixels of an output of scale 2 are the window's own, not SDL's enlargement.
    if (OnWayland()) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window *window = SDL_CreateWindow(l.title.c_str(), r.x, r.y, r.w, r.h, flags);
    if (!window) {
      std::fprintf(stderr, "pm: sdl display: %s\n", SDL_GetError());
      return nullptr;
    }
    auto hw = std::make_unique<HostWindow>();
    hw->hwnd = l.hwnd;
    hw->window = window;
    hw->id = SDL_GetWindowID(window);
    hw->rect = r;
    hw->layer = Stripped(l);
    hw->map = &map_;
    SDL_SetWindowHitTest(window, HitTest, hw.get());
    // An owned window is a dialog, a modal one modal, to a window manager that has the notions (X11); before it is shown.
    if ((l.owner != NULLHANDLE && !l.popup) || l.modal) {
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        if (l.owner != NULLHANDLE && !l.popup) X11MarkDialog(info.info.x11.display, info.info.x11.window);
        if (l.modal) X11MarkModal(info.info.x11.display, info.info.x11.window);
      }
    }
    windows_.push_back(std::move(hw));
    HostWindow *made = windows_.back().get();
    // SDL makes a round trip to the X server for each limit: they follow the
    // window's first picture instead of coming before it.
    made->limitsPending = l.sizeBorder > 0;
    ApplyIcon(*made, l);
    return made;
  }

  static void ApplyIcon(HostWindow &hw, const DisplayLayer &l) {
    if (!l.icon || l.icon->argb.size() != std::size_t(l.icon->cx) * std::size_t(l.icon->cy)) return;
    SDL_Surface *icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t *>(l.icon->argb.data()), l.icon->cx,
                                                           l.icon->cy, 32, l.icon->cx * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(hw.window, icon);
    SDL_FreeSurface(icon);
  }

  void ApplyLimits(HostWindow &hw, const DisplayLayer &l) {
    if (l.sizeBorder <= 0 || !hw.window) return;
    if (l.minSize.cx > 0 && l.minSize.cy > 0)
      SDL_SetWindowMinimumSize(hw.window, map_.SizeToUnits(l.minSize.cx), map_.SizeToUnits(l.minSize.cy));
    // A maximised window fills what the window manager gives it, whatever its largest size.
    if (hw.hostMaximized) {
      SDL_SetWindowMaximumSize(hw.window, kUnlimitedSide, kUnlimitedSide);
      return;
    }
    if (l.maxSize.cx > 0 && l.maxSize.cy > 0)
      SDL_SetWindowMaximumSize(hw.window, map_.SizeToUnits(l.maxSize.cx), map_.SizeToUnits(l.maxSize.cy));
  }

  // Owned windows stay above their owner's host window and out of the task
  // list. Wayland takes the owner only once both windows are shown.
  void FollowOwner(HostWindow &hw, const DisplayLayer &l) {
    if (l.owner == hw.transientFor) return;
    if (HostWindow *owner = Find(l.owner); owner && owner != &hw && owner->window)
      if (SDL_SetWindowModalFor(hw.window, owner->window) == 0) hw.transientFor = l.owner;
  }

  // The real host window a menu without one of its own is drawn in: its
  // owner's, else the active window's, else the top one's.
  HostWindow *HostFor(const DisplayLayer &menu) {
    if (HostWindow *owner = Find(menu.owner); owner && owner->window && owner->shown) return owner;
    HostWindow *top = nullptr;
    for (auto &hw : windows_) {
      if (!hw->window || !hw->shown || hw->hostMinimized) continue;
      if (hw->layer.active) return hw.get();
      top = hw.get();
    }
    return top;
  }

  // A menu drawn inside a window appeared, went or moved: that window is drawn anew.
  void MenuMoved(HostWindow &menu) {
    if (HostWindow *host = Find(menu.inside)) {
      host->fullCopy = true;
      host->menusChanged = true;
    }
  }

  void UpdateMenuInside(HostWindow &hw, const DisplayLayer &l, const DisplayLayer &before) {
    HostWindow *host = HostFor(l);
    const HWND inside = host ? host->hwnd : NULLHANDLE;
    if (!hw.shown || inside != hw.inside || l.x != before.x || l.y != before.y || l.surface != before.surface) {
      MenuMoved(hw);
      hw.inside = inside;
      MenuMoved(hw);
      hw.fullCopy = true;
    }
    hw.shown = true;
    Copy(hw, l.damage);
  }

  // Draws the menus inside the windows they are drawn in, where they changed.
  void DrawMenusInside() {
    for (auto &hw : windows_) {
      if (!hw->window || !hw->menusChanged) continue;
      if (hw->fullCopy) {
        Copy(*hw, {});
      } else {
        ShowRects(*hw, {});
      }
      hw->menusChanged = false;
    }
  }

  void Update(HostWindow &hw, const DisplayLayer &l) {
    const DisplayLayer before = hw.layer;
    if (!hw.window) {
      hw.layer = Stripped(l);
      UpdateMenuInside(hw, l, before);
      return;
    }
    hw.layer = Stripped(l);
    if (l.title != before.title) SDL_SetWindowTitle(hw.window, l.title.c_str());
    if (l.icon != before.icon) ApplyIcon(hw, l);
    if (l.minSize.cx != before.minSize.cx || l.minSize.cy != before.minSize.cy || l.maxSize.cx != before.maxSize.cx ||
        l.maxSize.cy != before.maxSize.cy)
      ApplyLimits(hw, l);
    FollowOwner(hw, l);
    if (l.minimized) {
      // A minimised window is the host's to show in its task list; its place on the desktop means nothing there.
      if (!hw.hostMinimized) {
        if (!hw.shown) SDL_ShowWindow(hw.window);
        hw.shown = true;
        SDL_MinimizeWindow(hw.window);
        hw.hostMinimized = true;
      }
      return;
    }
    if (hw.hostMinimized) {
      SDL_RestoreWindow(hw.window);
      hw.hostMinimized = false;
      hw.fullCopy = true;
    }
    // The program restores a maximised frame: the host window takes the place it gives.
    if (!l.maximized && before.maximized && hw.hostMaximized) {
      hw.hostMaximized = false;
      ApplyLimits(hw, l);
      SDL_RestoreWindow(hw.window);
    }
    // A window shown maximised first takes the place it comes back to: the
    // window manager keeps that for when it gives back the maximised place.
    const bool backPlace = l.maximized && !hw.shown && l.restore.xRight > l.restore.xLeft && l.restore.yTop > l.restore.yBottom;
    const HostRect r = backPlace ? map_.ToHost(l.restore.xLeft, l.restore.yBottom, l.restore.xRight - l.restore.xLeft,
                                               l.restore.yTop - l.restore.yBottom)
                                 : map_.ToHost(l.x, l.y, l.surface->Width(), l.surface->Height());
    // While maximised the window manager owns the place: a size from before
    // its last move, not yet caught up with, would be taken for the user's.
    if (hw.hostMaximized) {
      if (r.w != hw.rect.w || r.h != hw.rect.h) hw.fullCopy = true;
    } else {
      if (r.w != hw.rect.w || r.h != hw.rect.h) {
        SDL_SetWindowSize(hw.window, r.w, r.h);
        // A window that cannot be sized keeps its new size as both limits.
        if (OnWayland() && hw.shown && l.sizeBorder <= 0) SDL_SetWindowMinimumSize(hw.window, r.w, r.h);
        hw.fullCopy = true;
      }
      if (r.x != hw.rect.x || r.y != hw.rect.y) SDL_SetWindowPosition(hw.window, r.x, r.y);
      hw.rect = r;
    }
    if (before.surface != l.surface) hw.fullCopy = true;
    const bool firstShow = !hw.shown;
    if (!hw.shown) {
      SDL_ShowWindow(hw.window);
      DropExposesOfTheMap(hw.window);
      hw.shown = true;
      hw.fullCopy = true;
      FollowOwner(hw, l);
      // A compositor takes a window's limits when it maps it, at its first
      // picture: they come before it, and a window that cannot be sized has
      // its size for both, which keeps a tiling compositor from sizing it.
      if (OnWayland()) {
        hw.limitsPending = false;
        if (l.sizeBorder > 0)
          ApplyLimits(hw, l);
        else
          SDL_SetWindowMinimumSize(hw.window, r.w, r.h);
      }
    }
    // The program maximises a frame (a notebook left maximised): as when the
    // window manager does, its largest size no longer holds, and the window
    // manager gives it its place, which comes back as HostPlace.
    if (l.maximized && !hw.hostMaximized && (firstShow || !before.maximized)) {
      hw.hostMaximized = true;
      hw.restoreRect = hw.rect;
      ApplyLimits(hw, l);
      SDL_MaximizeWindow(hw.window);
    }
    Copy(hw, l.damage);
  }

  // Where the window's pixels go: the host's framebuffer, or the window's own
  // canvas where the host keeps none (and for a menu drawn inside another).
  SDL_Surface *Framebuffer(HostWindow &hw) {
    if (!OnWayland()) return SDL_GetWindowSurface(hw.window);
    bool fresh = false;
    SDL_Surface *pixels = hw.canvas.Pixels(int(hw.layer.surface->Width()), int(hw.layer.surface->Height()), fresh);
    if (fresh) hw.fullCopy = true;
    return pixels;
  }

  // Shows the changed rectangles of the framebuffer in the host window, with
  // the menus drawn inside it on top.
  void ShowRects(HostWindow &hw, std::vector<SDL_Rect> shown) {
    if (!hw.window) {
      if (!shown.empty())
        if (HostWindow *host = Find(hw.inside)) host->menusChanged = true;
      return;
    }
    if (!OnWayland()) {
      if (!shown.empty()) SDL_UpdateWindowSurfaceRects(hw.window, shown.data(), int(shown.size()));
      return;
    }
    bool fresh = false;
    SDL_Surface *pixels = hw.canvas.Pixels(int(hw.layer.surface->Width()), int(hw.layer.surface->Height()), fresh);
    if (!pixels || fresh) return;
    for (auto &menu : windows_) {
      if (menu->window || !menu->shown || menu->inside != hw.hwnd || !menu->layer.surface) continue;
      SDL_Surface *from = menu->canvas.Pixels(int(menu->layer.surface->Width()), int(menu->layer.surface->Height()), fresh);
      if (!from || fresh) continue;
      const LONG top = hw.layer.y + hw.layer.surface->Height(), menuTop = menu->layer.y + menu->layer.surface->Height();
      SDL_Rect at{int(menu->layer.x - hw.layer.x), int(top - menuTop), from->w, from->h};
      if (SDL_BlitSurface(from, nullptr, pixels, &at) == 0 && at.w > 0 && at.h > 0) shown.push_back(at);
    }
    if (!shown.empty() || hw.menusChanged) hw.canvas.Show(hw.window, shown, pixelsPerUnit_);
  }

  // Copies the damaged rectangles of the window's surface (bottom row first)
  // into its framebuffer (top row first), a pel a pixel.
  void Copy(HostWindow &hw, std::span<const RECTL> damage) {
    const Surface *src = hw.layer.surface.get();
    if (!src || !hw.shown || hw.hostMinimized) return;
    SDL_Surface *fb = Framebuffer(hw);
    if (!fb) return;
    std::vector<RECTL> rects;
    const RECTL all{0, 0, src->Width(), src->Height()};
    if (hw.fullCopy) rects.push_back(all);
    else rects.assign(damage.begin(), damage.end());
    hw.fullCopy = false;
    if (rects.empty()) return;
    if (SDL_MUSTLOCK(fb) && SDL_LockSurface(fb) != 0) return;
    const int bpp = fb->format->BytesPerPixel;
    const bool samePels = bpp == 4 && fb->format->Rmask == 0x00FF0000 && fb->format->Gmask == 0x0000FF00 &&
                          fb->format->Bmask == 0x000000FF;
    // The host may have given a framebuffer of another size than the
    // surface's: the top left part that both have is copied.
    const LONG w = std::min<LONG>(src->Width(), fb->w);
    const LONG lowest = std::max<LONG>(0, src->Height() - fb->h);
    std::vector<SDL_Rect> shown;
    std::vector<Uint32> line;
    for (const RECTL &r : rects) {
      const RECTL part = RectIntersection(r, RECTL{0, lowest, w, src->Height()});
      if (RectIsEmpty(part)) continue;
      const LONG x0 = part.xLeft, x1 = part.xRight, y0 = part.yBottom, y1 = part.yTop;
      line.resize(std::size_t(x1 - x0));
      for (LONG y = y0; y < y1; ++y) {
        const Pel *from = src->Row(y) + x0;
        auto *row = static_cast<Uint8 *>(fb->pixels) + std::size_t(src->Height() - 1 - y) * fb->pitch +
                    std::size_t(x0) * bpp;
        if (samePels) {
          // The common case: the host keeps pels as the surfaces do, row for row.
          std::memcpy(row, from, std::size_t(x1 - x0) * 4);
          continue;
        }
        for (LONG x = 0; x < x1 - x0; ++x)
          line[std::size_t(x)] = SDL_MapRGB(fb->format, Uint8(from[x] >> 16), Uint8(from[x] >> 8), Uint8(from[x]));
        if (bpp == 4) {
          std::memcpy(row, line.data(), line.size() * 4);
        } else {
          for (std::size_t i = 0; i < line.size(); ++i) std::memcpy(row + i * bpp, &line[i], bpp);
        }
      }
      shown.push_back(SDL_Rect{int(x0), int(src->Height() - y1), int(x1 - x0), int(y1 - y0)});
    }
    if (SDL_MUSTLOCK(fb)) SDL_UnlockSurface(fb);
    ShowRects(hw, std::move(shown));
  }

  bool Translate(const SDL_Event &e, InputEvent &out) override {
    switch (e.type) {
      case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
      case SDL_MOUSEMOTION:
        out.kind = InputKind::MouseMove;
        return Place(e.motion.windowID, e.motion.x, e.motion.y, out);
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.button = SdlButton(e.button.button);
        if (out.button == 0) return false;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        return Place(e.button.windowID, e.button.x, e.button.y, out);
      case SDL_MOUSEWHEEL:
        return TranslateWheel(e.wheel, out) && Place(e.wheel.windowID, e.wheel.mouseX, e.wheel.mouseY, out);
      default: return TranslateKeyOrText(e, out);
    }
  }

  // A pointer position inside a host window, as a desktop point.
  bool Place(Uint32 windowId, int x, int y, InputEvent &out) {
    HostWindow *hw = FindById(windowId);
    if (!hw || !hw->layer.surface) return false;
    const POINTL pt = map_.LocalToDesktop(hw->layer.x, hw->layer.y, hw->layer.surface->Height(), x, y);
    out.x = pt.x;
    out.y = pt.y;
    SetSdlModifiers(out, SDL_GetModState());
    return true;
  }

  bool TranslateWindowEvent(const SDL_WindowEvent &e, InputEvent &out) {
    HostWindow *hw = FindById(e.windowID);
    if (!hw) return false;
    out.hwnd = hw->hwnd;
    switch (e.event) {
      case SDL_WINDOWEVENT_EXPOSED:
        hw->fullCopy = true;
        Copy(*hw, {});
        return false;
      case SDL_WINDOWEVENT_MOVED:
      case SDL_WINDOWEVENT_SIZE_CHANGED: {
        if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          hw->fullCopy = true;
          Copy(*hw, {});
        }
        if (hw->hostMinimized) return false;
        HostRect now;
        SDL_GetWindowPosition(hw->window, &now.x, &now.y);
        SDL_GetWindowSize(hw->window, &now.w, &now.h);
        if (now == hw->rect) return false;  // what this display asked for
        hw->rect = now;
        const LONG cy = map_.ToPels(now.h);
        const POINTL origin = map_.WindowOrigin(now.x, now.y, cy);
        out.kind = InputKind::HostPlace;
        out.x = origin.x;
        out.y = origin.y;
        out.cx = map_.ToPels(now.w);
        out.cy = cy;
        return true;
      }
      case SDL_WINDOWEVENT_CLOSE: out.kind = InputKind::HostClose; return true;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (hw->hostMinimized) return false;
        hw->hostMinimized = true;
        out.kind = InputKind::HostMinimize;
        return !hw->layer.minimized;
      case SDL_WINDOWEVENT_MAXIMIZED:
        // The window manager keeps to the largest size it was given; lifted, the window grows to fill its place.
        // The place it had is kept here: a window manager that grew it past its limits may not know it.
        if (hw->hostMaximized) return false;
        hw->hostMaximized = true;
        hw->restoreRect = hw->rect;
        ApplyLimits(*hw, hw->layer);
        // The frame follows, in the order of the host's events; one already maximised stays as it is.
        out.kind = InputKind::HostMaximize;
        return true;
      case SDL_WINDOWEVENT_RESTORED:
        if (hw->hostMaximized && !(SDL_GetWindowFlags(hw->window) & SDL_WINDOW_MAXIMIZED)) {
          hw->hostMaximized = false;
          ApplyLimits(*hw, hw->layer);
          // The frame, maximised with the host window, goes back to its own
          // place, which the next update brings.
          if (!hw->hostMinimized) {
            out.kind = InputKind::HostUnmaximize;
            return true;
          }
          const HostRect &back = hw->restoreRect;
          SDL_SetWindowSize(hw->window, back.w, back.h);
          SDL_SetWindowPosition(hw->window, back.x, back.y);
        }
        if (!hw->hostMinimized) return false;
        hw->hostMinimized = false;
        hw->fullCopy = true;
        out.kind = InputKind::HostRestore;
        return hw->layer.minimized;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusLost_ = false;
        if (hw->layer.popup) return false;
        out.kind = InputKind::HostActivate;
        return true;
      case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; return false;
      default: return false;
    }
  }

  // The host focus left every window of the program: the window system's
  // active window is deactivated, and an open menu closes as on a click elsewhere.
  bool Drained(InputEvent &out) override {
    if (!focusLost_) return false;
    focusLost_ = false;
    if (SDL_GetKeyboardFocus() != nullptr) return false;
    out = InputEvent{};
    out.kind = InputKind::HostDeactivate;
    return true;
  }

  std::vector<std::unique_ptr<HostWindow>> windows_;  // stable addresses for the hit-test callback
  HostMapping map_;
  int pixelsPerUnit_ = 1;
  HWND lastActive_ = NULLHANDLE;
  HWND lastTop_ = NULLHANDLE;
  bool focusLost_ = false;
  bool captured_ = false;
};

std::unique_ptr<DisplayBackend> MakeSdlWindowsBackend() { return std::make_unique<SdlWindows>(); }

}  // namespace

extern const DisplayDriver kSdlWindowsDriver{.name = "sdl",
                                             .make = MakeSdlWindowsBackend,
                                             .hostNamed = SdlDisplayReachable,
                                             .hostAnswers = HostDisplayAnswers,
                                             .screenSize = HostScreenSize,
                                             .hostScale = HostScale,
                                             .automatic = true};

}  // namespace pm
