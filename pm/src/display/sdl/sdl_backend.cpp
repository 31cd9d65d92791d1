// The sdl-desktop display: the whole virtual desktop in one host window. It
// is shown through the window's own framebuffer (no renderer): it reaches its
// first frame sooner and with a fraction of the memory of SDL's OpenGL path,
// and copying only the changed rectangles is all a window system of this kind
// needs.
#include "display/sdl/sdl_backend.h"

#include "base/region.h"
#include "display/backend_select.h"
#include "display/sdl/host_screen.h"
#include "display/sdl/sdl_events.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pm {

namespace {

bool EnvSet(const char *name) {
  const char *value = std::getenv(name);
  return value && *value;
}

class SdlDesktop final : public SdlDisplay {
 public:
  ~SdlDesktop() override { Quit(); }

  bool Init(LONG cx, LONG cy) override {
    if (!StartVideo()) return false;
    window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cx, cy,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
      std::fprintf(stderr, "pm: sdl display: %s\n", SDL_GetError());
      Quit();
      return false;
    }
    // The whole desktop is copied as soon as the display is open.
    DropExposesOfTheMap(window_);
    height_ = cy;
    return true;
  }

  void Quit() override {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    StopVideo();
  }

  void Present(const Surface &desktop, std::span<const RECTL> dirty) override {
    desktop_ = &desktop;
    Show(desktop, dirty);
  }

  const char *Name() const override { return "sdl-desktop"; }

  // The desktop is shown whole in one host window, a pel a pixel.
  std::optional<HostRect> HostRectOf(HWND, const RECTL &, const RECTL &r) const override {
    if (!window_) return std::nullopt;
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return HostRect{x + int(r.xLeft), y + int(height_ - r.yTop), int(r.xRight - r.xLeft), int(r.yTop - r.yBottom)};
  }

 private:
  // Copies the rectangles from the desktop (bottom row first) into the
  // window's framebuffer (top row first) and shows them.
  void Show(const Surface &desktop, std::span<const RECTL> dirty) {
    if (!window_ || dirty.empty()) return;
    SDL_Surface *screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) return;
    const bool samePels = screen->format->BytesPerPixel == 4 && screen->format->Rmask == 0x00FF0000 &&
                          screen->format->Gmask == 0x0000FF00 && screen->format->Bmask == 0x000000FF;
    std::vector<SDL_Rect> rects;
    const LONG w = std::min<LONG>(screen->w, desktop.Width());
    const LONG h = std::min<LONG>(screen->h, desktop.Height());
    for (const RECTL &r : dirty) {
      const RECTL part = RectIntersection(r, RECTL{0, 0, w, h});
      if (RectIsEmpty(part)) continue;
      const LONG x0 = part.xLeft, x1 = part.xRight, y0 = part.yBottom, y1 = part.yTop;
      for (LONG y = y0; y < y1; ++y) {
        auto *row = static_cast<Uint8 *>(screen->pixels) + std::size_t(desktop.Height() - 1 - y) * screen->pitch;
        const Pel *src = desktop.Row(y) + x0;
        if (samePels) {
          std::memcpy(row + std::size_t(x0) * 4, src, std::size_t(x1 - x0) * 4);
        } else {
          for (LONG x = x0; x < x1; ++x) {
            Uint32 pel = SDL_MapRGB(screen->format, Uint8(src[x - x0] >> 16), Uint8(src[x - x0] >> 8), Uint8(src[x - x0]));
            std::memcpy(row + std::size_t(x) * screen->format->BytesPerPixel, &pel, screen->format->BytesPerPixel);
          }
        }
      }
      rects.push_back(SDL_Rect{x0, int(desktop.Height() - y1), int(x1 - x0), int(y1 - y0)});
    }
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
  }

  void ShowAll() {
    if (!desktop_) return;
    const RECTL all{0, 0, desktop_->Width(), desktop_->Height()};
    Show(*desktop_, std::span<const RECTL>(&all, 1));
  }

  LONG FlipY(int y) const { return height_ - 1 - y; }

  bool Translate(const SDL_Event &e, InputEvent &out) override {
    switch (e.type) {
      case SDL_WINDOWEVENT:
        // Closing the desktop's window ends the program.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.kind = InputKind::Quit;
          return true;
        }
        // The host lost what was shown, or gave a new framebuffer: show all again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ShowAll();
        return false;
      case SDL_MOUSEMOTION:
        out.kind = InputKind::MouseMove;
        out.x = e.motion.x;
        out.y = FlipY(e.motion.y);
        SetSdlModifiers(out, SDL_GetModState());
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        out.button = SdlButton(e.button.button);
        if (out.button == 0) return false;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        out.x = e.button.x;
        out.y = FlipY(e.button.y);
        SetSdlModifiers(out, SDL_GetModState());
        return true;
      case SDL_MOUSEWHEEL:
        if (!TranslateWheel(e.wheel, out)) return false;
        out.x = e.wheel.mouseX;
        out.y = FlipY(e.wheel.mouseY);
        return true;
      default: return TranslateKeyOrText(e, out);
    }
  }

  SDL_Window *window_ = nullptr;
  LONG height_ = 0;
  const Surface *desktop_ = nullptr;
};

std::unique_ptr<DisplayBackend> MakeSdlDesktopBackend() { return std::make_unique<SdlDesktop>(); }

}  // namespace

extern const DisplayDriver kSdlDesktopDriver{.name = "sdl-desktop",
                                             .make = MakeSdlDesktopBackend,
                                             .hostNamed = SdlDisplayReachable,
                                             .hostAnswers = HostDisplayAnswers};

bool SdlDisplayReachable() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

std::optional<HostRect> SdlUsableArea() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return std::nullopt;
  int px = 0, py = 0;
  SDL_GetGlobalMouseState(&px, &py);
  const int count = SDL_GetNumVideoDisplays();
  int chosen = 0;
  for (int k = 0; k < count; ++k) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(k, &bounds) == 0 && px >= bounds.x && px < bounds.x + bounds.w && py >= bounds.y &&
        py < bounds.y + bounds.h) {
      chosen = k;
      break;
    }
  }
  SDL_Rect usable;
  if (count <= 0 || SDL_GetDisplayUsableBounds(chosen, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    return std::nullopt;
  return HostRect{usable.x, usable.y, usable.w, usable.h};
}

}  // namespace pm
