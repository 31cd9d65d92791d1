#include "display/sdl/sdl_host_keys.h"

#include <X11/keysym.h>

namespace pm {

namespace {

// X's modifier mask bits, as a key event's state carries them.
constexpr ULONG kShiftMask = 1u << 0;
constexpr ULONG kLockMask = 1u << 1;
constexpr ULONG kControlMask = 1u << 2;
constexpr ULONG kMod1Mask = 1u << 3;  // Alt
constexpr ULONG kMod2Mask = 1u << 4;  // Num Lock
constexpr ULONG kMod4Mask = 1u << 6;  // Super
constexpr ULONG kMod5Mask = 1u << 7;  // Mode switch

// Keys that type no text: their keysym, and the one with Num Lock on (keypad).
struct NamedKey {
  SDL_Keycode sdl;
  ULONG keySym;
  ULONG withNumLock;
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, XK_Return, 0},
    {SDLK_TAB, XK_Tab, 0},
    {SDLK_BACKSPACE, XK_BackSpace, 0},
    {SDLK_ESCAPE, XK_Escape, 0},
    {SDLK_SPACE, XK_space, 0},
    {SDLK_DELETE, XK_Delete, 0},
    {SDLK_INSERT, XK_Insert, 0},
    {SDLK_HOME, XK_Home, 0},
    {SDLK_END, XK_End, 0},
    {SDLK_PAGEUP, XK_Prior, 0},
    {SDLK_PAGEDOWN, XK_Next, 0},
    {SDLK_LEFT, XK_Left, 0},
    {SDLK_UP, XK_Up, 0},
    {SDLK_RIGHT, XK_Right, 0},
    {SDLK_DOWN, XK_Down, 0},
    {SDLK_LSHIFT, XK_Shift_L, 0},
    {SDLK_RSHIFT, XK_Shift_R, 0},
    {SDLK_LCTRL, XK_Control_L, 0},
    {SDLK_RCTRL, XK_Control_R, 0},
    {SDLK_LALT, XK_Alt_L, 0},
    {SDLK_RALT, XK_Alt_R, 0},
    {SDLK_LGUI, XK_Super_L, 0},
    {SDLK_RGUI, XK_Super_R, 0},
    {SDLK_MODE, XK_Mode_switch, 0},
    {SDLK_CAPSLOCK, XK_Caps_Lock, 0},
    {SDLK_NUMLOCKCLEAR, XK_Num_Lock, 0},
    {SDLK_SCROLLLOCK, XK_Scroll_Lock, 0},
    {SDLK_PAUSE, XK_Pause, 0},
    {SDLK_PRINTSCREEN, XK_Print, 0},
    {SDLK_SYSREQ, XK_Sys_Req, 0},
    {SDLK_APPLICATION, XK_Menu, 0},
    {SDLK_MENU, XK_Menu, 0},
    {SDLK_F1, XK_F1, 0},
    {SDLK_F2, XK_F2, 0},
    {SDLK_F3, XK_F3, 0},
    {SDLK_F4, XK_F4, 0},
    {SDLK_F5, XK_F5, 0},
    {SDLK_F6, XK_F6, 0},
    {SDLK_F7, XK_F7, 0},
    {SDLK_F8, XK_F8, 0},
    {SDLK_F9, XK_F9, 0},
    {SDLK_F10, XK_F10, 0},
    {SDLK_F11, XK_F11, 0},
    {SDLK_F12, XK_F12, 0},
    {SDLK_KP_ENTER, XK_KP_Enter, 0},
    {SDLK_KP_DIVIDE, XK_KP_Divide, 0},
    {SDLK_KP_MULTIPLY, XK_KP_Multiply, 0},
    {SDLK_KP_MINUS, XK_KP_Subtract, 0},
    {SDLK_KP_PLUS, XK_KP_Add, 0},
    {SDLK_KP_EQUALS, XK_KP_Equal, 0},
    {SDLK_KP_0, XK_KP_Insert, XK_KP_0},
    {SDLK_KP_1, XK_KP_End, XK_KP_1},
    {SDLK_KP_2, XK_KP_Down, XK_KP_2},
    {SDLK_KP_3, XK_KP_Next, XK_KP_3},
    {SDLK_KP_4, XK_KP_Left, XK_KP_4},
    {SDLK_KP_5, XK_KP_Begin, XK_KP_5},
    {SDLK_KP_6, XK_KP_Right, XK_KP_6},
    {SDLK_KP_7, XK_KP_Home, XK_KP_7},
    {SDLK_KP_8, XK_KP_Up, XK_KP_8},
    {SDLK_KP_9, XK_KP_Prior, XK_KP_9},
    {SDLK_KP_PERIOD, XK_KP_Delete, XK_KP_Decimal},
};

// SDL's scancodes are the keys' places on a USB keyboard; the host's code of
// a key is the Linux input code of that place plus 8.
struct KeyPlace {
  SDL_Scancode scancode;
  USHORT input;
};

constexpr KeyPlace kPlaces[] = {
    {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},
    {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_N, 49},
    {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},
    {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_S, 31},
    {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_W, 17},
    {SDL_SCANCODE_X, 45},
    {SDL_SCANCODE_Y, 21},
    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},
    {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},
    {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},
    {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},
    {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_NONUSHASH, 43},
    {SDL_SCANCODE_SEMICOLON, 39},
    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},
    {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},
    {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},
    {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},
    {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},
    {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},
    {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_F11, 87},
    {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_PRINTSCREEN, 99},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_PAUSE, 119},
    {SDL_SCANCODE_INSERT, 110},
    {SDL_SCANCODE_HOME, 102},
    {SDL_SCANCODE_PAGEUP, 104},
    {SDL_SCANCODE_DELETE, 111},
    {SDL_SCANCODE_END, 107},
    {SDL_SCANCODE_PAGEDOWN, 109},
    {SDL_SCANCODE_RIGHT, 106},
    {SDL_SCANCODE_LEFT, 105},
    {SDL_SCANCODE_DOWN, 108},
    {SDL_SCANCODE_UP, 103},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_KP_DIVIDE, 98},
    {SDL_SCANCODE_KP_MULTIPLY, 55},
    {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_ENTER, 96},
    {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},
    {SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_KP_7, 71},
    {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_APPLICATION, 127},
    {SDL_SCANCODE_KP_EQUALS, 117},
    {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_LGUI, 125},
    {SDL_SCANCODE_RCTRL, 97},
    {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_RALT, 100},
    {SDL_SCANCODE_RGUI, 126},
};

// The keysym of a character: Latin-1 ones are their own, the rest Unicode's.
ULONG KeySymOfCharacter(ULONG c) {
  if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF)) return c;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c > 0x10FFFF) return 0;
  return 0x01000000u | c;
}

// The modifier a key is, for its own event (locks toggle on the press).
Uint16 OwnModifier(SDL_Keycode key, bool &isLock) {
  isLock = false;
  switch (key) {
    case SDLK_LSHIFT:
      return KMOD_LSHIFT;
    case SDLK_RSHIFT:
      return KMOD_RSHIFT;
    case SDLK_LCTRL:
      return KMOD_LCTRL;
    case SDLK_RCTRL:
      return KMOD_RCTRL;
    case SDLK_LALT:
      return KMOD_LALT;
    case SDLK_RALT:
      return KMOD_RALT;
    case SDLK_LGUI:
      return KMOD_LGUI;
    case SDLK_RGUI:
      return KMOD_RGUI;
    case SDLK_MODE:
      return KMOD_MODE;
    case SDLK_CAPSLOCK:
      isLock = true;
      return KMOD_CAPS;
    case SDLK_NUMLOCKCLEAR:
      isLock = true;
      return KMOD_NUM;
    default:
      return 0;
  }
}

}  // namespace

HostKey SdlHostKey(const SDL_KeyboardEvent &e, ULONG typed) {
  HostKey key;
  const bool press = e.type == SDL_KEYDOWN;
  // SDL's modifiers already count the event's own key; X's state is what was held before it.
  Uint16 mod = e.keysym.mod;
  bool isLock = false;
  if (const Uint16 own = OwnModifier(e.keysym.sym, isLock); own != 0) {
    if (isLock) {
      if (press) mod ^= own;
    } else {
      mod = press ? Uint16(mod & ~own) : Uint16(mod | own);
    }
  }
  if (mod & KMOD_SHIFT) key.state |= kShiftMask;
  if (mod & KMOD_CAPS) key.state |= kLockMask;
  if (mod & KMOD_CTRL) key.state |= kControlMask;
  if (mod & KMOD_ALT) key.state |= kMod1Mask;
  if (mod & KMOD_NUM) key.state |= kMod2Mask;
  if (mod & KMOD_GUI) key.state |= kMod4Mask;
  if (mod & KMOD_MODE) key.state |= kMod5Mask;

  const SDL_Keycode sym = e.keysym.sym;
  const NamedKey *named = nullptr;
  for (const NamedKey &k : kNamedKeys)
    if (k.sdl == sym) named = &k;
  if (named) {
    key.keySym = named->withNumLock != 0 && (e.keysym.mod & KMOD_NUM) ? named->withNumLock : named->keySym;
    // Shift+Tab is a key of its own to X.
    if (sym == SDLK_TAB && (e.keysym.mod & KMOD_SHIFT)) key.keySym = XK_ISO_Left_Tab;
  } else if (typed != 0) {
    key.keySym = KeySymOfCharacter(typed);
  } else if (!(sym & SDLK_SCANCODE_MASK)) {
    // The character the key types by itself; a letter as Shift and Caps Lock make it.
    ULONG c = ULONG(sym);
    if (c >= 'a' && c <= 'z' && (((e.keysym.mod & KMOD_SHIFT) != 0) != ((e.keysym.mod & KMOD_CAPS) != 0)))
      c -= 'a' - 'A';
    key.keySym = KeySymOfCharacter(c);
  }
  for (const KeyPlace &p : kPlaces)
    if (p.scancode == e.keysym.scancode) key.keyCode = USHORT(p.input + 8);
  return key;
}

}  // namespace pm
