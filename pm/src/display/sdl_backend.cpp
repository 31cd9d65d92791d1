// The only code that includes SDL. The desktop is shown through the window's
// own framebuffer (no renderer): it reaches its first frame sooner and with a
// fraction of the memory of SDL's OpenGL path, and copying only the changed
// rectangles is all a window system of this kind needs.
#include "display/sdl_backend.h"

#include "core/thread_state.h"
#include "display/utf8.h"

#include <pm/win.h>

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace pm {

namespace {

bool EnvSet(const char *name) {
  const char *value = std::getenv(name);
  return value && *value;
}

// Keys that have a virtual-key code; the character is the one the key types
// by itself, for the keys that type no text through the host's text input.
struct KeyMap {
  SDL_Keycode key;
  USHORT vk;
  ULONG character;
};

constexpr KeyMap kKeys[] = {
    {SDLK_RETURN, VK_NEWLINE, 0x0D},  {SDLK_KP_ENTER, VK_ENTER, 0x0D}, {SDLK_TAB, VK_TAB, 0x09}, {SDLK_SPACE, VK_SPACE, 0},
    {SDLK_BACKSPACE, VK_BACKSPACE, 0x08}, {SDLK_ESCAPE, VK_ESC, 0x1B}, {SDLK_PAGEUP, VK_PAGEUP, 0},
    {SDLK_PAGEDOWN, VK_PAGEDOWN, 0},  {SDLK_END, VK_END, 0},           {SDLK_HOME, VK_HOME, 0},
    {SDLK_LEFT, VK_LEFT, 0},          {SDLK_UP, VK_UP, 0},             {SDLK_RIGHT, VK_RIGHT, 0},
    {SDLK_DOWN, VK_DOWN, 0},          {SDLK_INSERT, VK_INSERT, 0},     {SDLK_DELETE, VK_DELETE, 0},
    {SDLK_LSHIFT, VK_SHIFT, 0},       {SDLK_RSHIFT, VK_SHIFT, 0},      {SDLK_LCTRL, VK_CTRL, 0},
    {SDLK_RCTRL, VK_CTRL, 0},         {SDLK_LALT, VK_ALT, 0},          {SDLK_RALT, VK_ALTGRAF, 0},
    {SDLK_PAUSE, VK_PAUSE, 0},        {SDLK_CAPSLOCK, VK_CAPSLOCK, 0}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK, 0},
    {SDLK_SCROLLLOCK, VK_SCRLLOCK, 0}, {SDLK_PRINTSCREEN, VK_PRINTSCRN, 0}, {SDLK_SYSREQ, VK_SYSRQ, 0},
    {SDLK_F1, VK_F1, 0},              {SDLK_F2, VK_F2, 0},             {SDLK_F3, VK_F3, 0},
    {SDLK_F4, VK_F4, 0},              {SDLK_F5, VK_F5, 0},             {SDLK_F6, VK_F6, 0},
    {SDLK_F7, VK_F7, 0},              {SDLK_F8, VK_F8, 0},             {SDLK_F9, VK_F9, 0},
    {SDLK_F10, VK_F10, 0},            {SDLK_F11, VK_F11, 0},           {SDLK_F12, VK_F12, 0},
};

const KeyMap *FindKey(SDL_Keycode key) {
  for (const KeyMap &k : kKeys)
    if (k.key == key) return &k;
  return nullptr;
}

void SetModifiers(InputEvent &e, Uint16 mod) {
  e.shift = mod & KMOD_SHIFT;
  e.ctrl = mod & KMOD_CTRL;
  e.alt = mod & KMOD_ALT;
}

class SdlBackend final : public DisplayBackend {
 public:
  explicit SdlBackend(const char *name) : name_(name) {}
  ~SdlBackend() override { Quit(); }

  bool Init(LONG cx, LONG cy) override {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A library does not take over the process's signals; Ctrl+C ends the program as usual.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "pm: sdl display: %s\n", SDL_GetError());
      return false;
    }
    videoUp_ = true;
    wakeType_ = SDL_RegisterEvents(1);
    if (wakeType_ == Uint32(-1)) {
      std::fprintf(stderr, "pm: sdl display: no user event left for wake-ups\n");
      Quit();
      return false;
    }
    window_ = SDL_CreateWindow(program_invocation_short_name, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cx, cy,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
      std::fprintf(stderr, "pm: sdl display: %s\n", SDL_GetError());
      Quit();
      return false;
    }
    height_ = cy;
    return true;
  }

  void Quit() override {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoUp_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // Nothing else here uses SDL; ending it also lets go of its session-bus connection.
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    videoUp_ = false;
  }

  void Present(const Surface &desktop, std::span<const RECTL> dirty) override {
    desktop_ = &desktop;
    Show(desktop, dirty);
  }

  bool PollEvent(InputEvent &event) override {
    for (;;) {
      if (!queued_.empty()) {
        event = queued_.front();
        queued_.pop_front();
        return true;
      }
      SDL_Event e;
      if (!SDL_PollEvent(&e)) return false;
      if (Translate(e, event)) return true;
    }
  }

  void WaitEvent(LONG timeoutMs) override {
    if (woken_ || !queued_.empty()) {
      woken_ = false;
      return;
    }
    SDL_Event e;
    int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
    if (!got) return;
    // Host housekeeping (exposure, focus) is done here; only input is kept for PollEvent.
    InputEvent input;
    if (Translate(e, input)) queued_.push_front(input);
    woken_ = false;
  }

  // One wake-up event in SDL's queue at a time, however many posts arrive.
  void Wake() override {
    if (wakePending_.exchange(true, std::memory_order_acq_rel)) return;
    SDL_Event e{};
    e.type = wakeType_;
    if (SDL_PushEvent(&e) != 1) wakePending_.store(false, std::memory_order_release);
  }

  const char *Name() const override { return name_; }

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
      const LONG x0 = std::max<LONG>(r.xLeft, 0), x1 = std::min<LONG>(r.xRight, w);
      const LONG y0 = std::max<LONG>(r.yBottom, 0), y1 = std::min<LONG>(r.yTop, h);
      if (x0 >= x1 || y0 >= y1) continue;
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

  // Host event to input event; false for events that are none (wake-ups,
  // window housekeeping) after handling them.
  bool Translate(const SDL_Event &e, InputEvent &out) {
    out = InputEvent{};
    out.time = CurrentMsgTime();
    if (e.type == wakeType_) {
      wakePending_.exchange(false, std::memory_order_acq_rel);
      woken_ = true;
      return false;
    }
    switch (e.type) {
      case SDL_QUIT:
        out.kind = InputKind::Quit;
        return true;
      case SDL_WINDOWEVENT:
        // The host lost what was shown, or gave a new framebuffer: show all again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ShowAll();
        return false;
      case SDL_MOUSEMOTION:
        out.kind = InputKind::MouseMove;
        out.x = e.motion.x;
        out.y = FlipY(e.motion.y);
        SetModifiers(out, SDL_GetModState());
        return true;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        switch (e.button.button) {
          case SDL_BUTTON_LEFT: out.button = 1; break;
          case SDL_BUTTON_RIGHT: out.button = 2; break;
          case SDL_BUTTON_MIDDLE: out.button = 3; break;
          default: return false;
        }
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp;
        out.x = e.button.x;
        out.y = FlipY(e.button.y);
        SetModifiers(out, SDL_GetModState());
        return true;
      case SDL_MOUSEWHEEL: {
        // preciseY keeps the parts of a notch that smooth-scrolling devices send.
        float turn = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
        out.kind = InputKind::Wheel;
        out.wheel = LONG(std::lround(double(turn) * WHEEL_DELTA));
        out.x = e.wheel.mouseX;
        out.y = FlipY(e.wheel.mouseY);
        SetModifiers(out, SDL_GetModState());
        return out.wheel != 0;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const KeyMap *key = FindKey(e.key.keysym.sym);
        const bool down = e.type == SDL_KEYDOWN;
        SetModifiers(out, e.key.keysym.mod);
        // A key that types text comes as a Char event from text input; only
        // with Ctrl or Alt held does it type nothing, and then the key itself
        // carries its character.
        if (down && !key) {
          if (!(out.ctrl || out.alt) || e.key.keysym.sym < 0x20 || e.key.keysym.sym > 0x7E) return false;
          out.character = ULONG(e.key.keysym.sym);
        }
        out.kind = InputKind::Key;
        out.keyUp = !down;
        out.repeat = e.key.repeat != 0;
        out.scanCode = USHORT(e.key.keysym.scancode);
        if (key) {
          out.virtualKey = key->vk == VK_TAB && out.shift ? VK_BACKTAB : key->vk;
          out.character = key->character;
        }
        return true;
      }
      case SDL_TEXTINPUT: {
        // Several characters may come at once (an input method); they are
        // handed out one by one.
        std::vector<ULONG> chars = DecodeUtf8(e.text.text);
        if (chars.empty()) return false;
        out.kind = InputKind::Char;
        out.character = chars.front();
        SetModifiers(out, SDL_GetModState());
        for (std::size_t k = 1; k < chars.size(); ++k) {
          InputEvent more = out;
          more.character = chars[k];
          queued_.push_back(more);
        }
        return true;
      }
      default:
        return false;
    }
  }

  const char *name_;
  SDL_Window *window_ = nullptr;
  bool videoUp_ = false;
  LONG height_ = 0;
  Uint32 wakeType_ = 0;
  std::atomic<bool> wakePending_{false};
  bool woken_ = false;  // a wake-up was taken by PollEvent: the next WaitEvent returns at once
  std::deque<InputEvent> queued_;  // taken from the host, not yet polled
  const Surface *desktop_ = nullptr;
};

}  // namespace

bool SdlDisplayReachable() { return EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY"); }

std::unique_ptr<DisplayBackend> MakeSdlBackend() { return std::make_unique<SdlBackend>("sdl"); }

std::unique_ptr<DisplayBackend> MakeSdlDesktopBackend() { return std::make_unique<SdlBackend>("sdl-desktop"); }

std::optional<HostRect> SdlUsableArea() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
  std::optional<HostRect> area;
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
  if (count > 0 && SDL_GetDisplayUsableBounds(chosen, &usable) == 0 && usable.w > 0 && usable.h > 0)
    area = HostRect{usable.x, usable.y, usable.w, usable.h};
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return area;
}

}  // namespace pm
