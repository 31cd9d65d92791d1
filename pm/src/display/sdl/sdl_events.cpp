#include "display/sdl/sdl_events.h"

#include "base/host_environment.h"
#include "base/msg_time.h"
#include "display/display.h"
#include "display/host_lost.h"
#include "display/sdl/host_screen.h"
#include "display/sdl/sdl_host_keys.h"
#include "display/utf8.h"
#include "display/x11/compose_cache.h"
#include "display/wayland/wayland_host.h"
#include "display/x11/x11_host.h"

#include <pm/win.h>

#include <SDL_syswm.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

namespace {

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

}  // namespace

int SdlButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

void SetSdlModifiers(InputEvent &e, Uint16 mod) {
  e.shift = mod & KMOD_SHIFT;
  e.ctrl = mod & KMOD_CTRL;
  e.alt = mod & KMOD_ALT;
}

void PrepareSdlVideo() {
  // A library does not take over the process's signals; Ctrl+C ends the program as usual.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing a host window is the window system's business, not the end of
  // the program: SDL's quit event then means only that the host went away.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // SDL opens the displays the environment names, in SDL's own order: where
  // X does not answer and no Wayland display is named it would try a socket
  // nobody named, and libwayland says so after the program's own word.
  const char *asked = std::getenv("SDL_VIDEODRIVER");
  if (!(asked && *asked))
    if (const char *drivers = SdlDriversToTry(); *drivers) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
  // The compositor and the task list know the program by this name, as the desktop entry does.
  SetForHostLibraries("SDL_VIDEO_WAYLAND_WMCLASS", "kliv");
}

void SdlDisplay::PrepareHost() {
  PrepareSdlVideo();
  OfferComposeCache();
  X11PrepareProcess();
}

namespace {

bool ShowsAHostDisplay(const char *driver) {
  if (!driver) return false;
  const std::string_view name(driver);
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char *asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::string_view(asked).find(name) != std::string_view::npos;
}

}  // namespace

bool SdlDisplay::StartVideo(std::string *failure) {
  if (videoUp_) return true;
  const auto fail = [failure](const std::string &why) {
    if (failure)
      *failure = why;
    else
      std::fprintf(stderr, "pm: sdl display: %s\n", why.c_str());
    return false;
  };
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) PrepareSdlVideo();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    // What the failed start had made of SDL (its session-bus link) goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    return fail(why);
  }
  videoUp_ = true;
  const char *current = SDL_GetCurrentVideoDriver();
  wayland_ = current && std::string_view(current) == "wayland";
  // X keeps a framebuffer of its own for each window, the quickest way to
  // the screen. SDL 2's Wayland video has none: each window draws through a
  // renderer, whose graphics library is loaded here, beside the program's
  // start, instead of at the first window.
  if (wayland_)
    SDL_GL_LoadLibrary(nullptr);
  else
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL falls back to drivers that show nothing when no host display answers;
  // a program that no one can see must not run on as if it were shown.
  if (const char *driver = SDL_GetCurrentVideoDriver(); !ShowsAHostDisplay(driver)) {
    const std::string offered = driver ? driver : "";
    StopVideo();
    return fail("no host display answers (SDL offers only \"" + offered + "\")");
  }
  wakeType_ = SDL_RegisterEvents(1);
  if (wakeType_ == Uint32(-1)) {
    StopVideo();
    return fail("no user event left for wake-ups");
  }
  return true;
}

void SdlDisplay::StopVideo() {
  if (videoUp_) {
    if (wayland_) SDL_GL_UnloadLibrary();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Nothing else here uses SDL; ending it also lets go of its session-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  videoUp_ = false;
}

void SdlDisplay::DropExposesOfTheMap(SDL_Window *window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WAYLAND)
    hostFd_ = WaylandConnectionFd(info.info.wl.display);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  hostFd_ = X11ConnectionFd(info.info.x11.display);
  // Taken before SDL reads them: its own reading of the host's events costs more than the copy.
  X11DropExposesSoFar(info.info.x11.display, info.info.x11.window);
  Uint32 id = SDL_GetWindowID(window);
  SDL_FilterEvents(
      [](void *data, SDL_Event *e) -> int {
        return !(e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_EXPOSED &&
                 e->window.windowID == *static_cast<const Uint32 *>(data));
      },
      &id);
  if (held_ && held_->type == SDL_WINDOWEVENT && held_->window.event == SDL_WINDOWEVENT_EXPOSED &&
      held_->window.windowID == id)
    held_.reset();
}

bool SdlDisplay::PollEvent(InputEvent &event) {
  for (;;) {
    if (!queued_.empty()) {
      event = queued_.front();
      queued_.pop_front();
      return true;
    }
    SDL_Event e;
    if (held_) {
      e = *held_;
      held_.reset();
    } else if (!SDL_PollEvent(&e)) {
      return Drained(event);
    }
    if (e.type == wakeType_) {
      wakePending_.exchange(false, std::memory_order_acq_rel);
      woken_ = true;
      continue;
    }
    // SDL's Wayland video says so when the compositor's connection broke (X ends in X11PrepareProcess's handler).
    if (e.type == SDL_QUIT) EndForLostHost(wayland_ ? "the Wayland compositor" : "the display");
    event = InputEvent{};
    event.time = CurrentMsgTime();
    if (Translate(e, event)) return true;
  }
}

void SdlDisplay::WaitEvent(LONG timeoutMs) {
  if (woken_ || !queued_.empty() || held_) {
    woken_ = false;
    return;
  }
  SDL_Event e;
  int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  if (!got) return;
  // The event is kept for PollEvent, so that it is handled in order with those after it.
  if (e.type == wakeType_)
    wakePending_.exchange(false, std::memory_order_acq_rel);
  else
    held_ = e;
  woken_ = false;
}

void SdlDisplay::WaitEventOn(LONG timeoutMs, std::span<struct pollfd> fds) {
  for (struct pollfd &fd : fds) fd.revents = 0;
  if (fds.empty()) return WaitEvent(timeoutMs);
  // Before a window is mapped there is no connection to watch: SDL waits a
  // little at a time, and the descriptors are looked at after each.
  if (hostFd_ < 0) {
    constexpr LONG kUntilMapped = 20;
    return DisplayBackend::WaitEventOn(timeoutMs < 0 ? kUntilMapped : std::min(timeoutMs, kUntilMapped), fds);
  }
  if (woken_ || !queued_.empty() || held_) {
    woken_ = false;
    return;
  }
  if (wakeFd_.load(std::memory_order_acquire) < 0) wakeFd_.store(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  // What SDL has read already is not on the connection any more.
  SDL_PumpEvents();
  SDL_Event e;
  if (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    if (e.type == wakeType_)
      wakePending_.exchange(false, std::memory_order_acq_rel);
    else
      held_ = e;
    ::poll(fds.data(), fds.size(), 0);
    return;
  }
  // SDL makes a held key repeat as time passes (under Wayland): the wait
  // must end in time for the next repeat.
  constexpr LONG kWhileKeyHeld = 25;
  int keyCount = 0;
  const Uint8 *keys = SDL_GetKeyboardState(&keyCount);
  if (keys && std::any_of(keys, keys + keyCount, [](Uint8 down) { return down != 0; }) &&
      (timeoutMs < 0 || timeoutMs > kWhileKeyHeld))
    timeoutMs = kWhileKeyHeld;
  std::vector<struct pollfd> all(fds.begin(), fds.end());
  all.push_back({hostFd_, POLLIN, 0});
  const int wake = wakeFd_.load(std::memory_order_acquire);
  if (wake >= 0) all.push_back({wake, POLLIN, 0});
  while (::poll(all.data(), all.size(), timeoutMs) < 0 && errno == EINTR) {
  }
  std::copy_n(all.begin(), fds.size(), fds.begin());
  if (wake >= 0 && (all.back().revents & POLLIN)) {
    std::uint64_t count = 0;
    while (::read(wake, &count, sizeof count) > 0) {
    }
  }
}

void SdlDisplay::Wake() {
  if (wakePending_.exchange(true, std::memory_order_acq_rel)) return;
  SDL_Event e{};
  e.type = wakeType_;
  if (SDL_PushEvent(&e) != 1) wakePending_.store(false, std::memory_order_release);
  // A wait on descriptors is not SDL's: it is woken through a descriptor of its own.
  if (const int fd = wakeFd_.load(std::memory_order_acquire); fd >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(fd, &one, sizeof one);
  }
}

SdlDisplay::~SdlDisplay() {
  if (const int fd = wakeFd_.exchange(-1); fd >= 0) ::close(fd);
}

bool SdlDisplay::TranslateWheel(const SDL_MouseWheelEvent &e, InputEvent &out) {
  // preciseY keeps the fractions of a notch that smooth-scrolling devices send.
  float turn = e.preciseY;
  if (e.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
  out.kind = InputKind::Wheel;
  out.wheel = LONG(std::lround(double(turn) * WHEEL_DELTA));
  SetSdlModifiers(out, SDL_GetModState());
  return out.wheel != 0;
}

bool SdlDisplay::TranslateKeyOrText(const SDL_Event &e, InputEvent &out) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const KeyMap *key = FindKey(e.key.keysym.sym);
      const bool down = e.type == SDL_KEYDOWN;
      SetSdlModifiers(out, e.key.keysym.mod);
      // A key that types text comes as a Char event from text input; only
      // with Ctrl or Alt held does it type nothing, and then the key itself
      // carries its character.
      const bool everyKey = DisplayEveryKeyWanted();
      ULONG typed = 0;
      if (down && !key) {
        if (!(out.ctrl || out.alt) || e.key.keysym.sym < 0x20 || e.key.keysym.sym > 0x7E) {
          if (!everyKey) return false;
          out.notForWindows = true;
          // SDL queues the text a press typed right after the press.
          SDL_Event next;
          if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
              next.type == SDL_TEXTINPUT) {
            const std::vector<ULONG> chars = DecodeUtf8(next.text.text);
            if (!chars.empty()) typed = chars.front();
          }
          out.character = typed;
        } else {
          out.character = ULONG(e.key.keysym.sym);
        }
      }
      if (everyKey) {
        const HostKey host = SdlHostKey(e.key, typed);
        out.keySym = host.keySym;
        out.keyCode = host.keyCode;
        out.keyState = host.state;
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
      SetSdlModifiers(out, SDL_GetModState());
      for (std::size_t k = 1; k < chars.size(); ++k) {
        InputEvent more = out;
        more.character = chars[k];
        queued_.push_back(more);
      }
      return true;
    }
    default: return false;
  }
}

}  // namespace pm
