#include "access/atk/atk_keys.h"

#include <X11/keysym.h>

#include <algorithm>

namespace pm {

namespace {

struct KeyName {
  std::uint32_t keySym;
  const char *name;
};

// The keys that type nothing visible, by the names X gives their keysyms.
#define KEY_NAME(key) \
  { XK_##key, #key }
constexpr KeyName kKeyNames[] = {
    KEY_NAME(Return),      KEY_NAME(Tab),       KEY_NAME(ISO_Left_Tab), KEY_NAME(BackSpace),
    KEY_NAME(Escape),      KEY_NAME(space),     KEY_NAME(Delete),       KEY_NAME(Insert),
    KEY_NAME(Home),        KEY_NAME(End),       KEY_NAME(Prior),        KEY_NAME(Next),
    KEY_NAME(Left),        KEY_NAME(Up),        KEY_NAME(Right),        KEY_NAME(Down),
    KEY_NAME(Shift_L),     KEY_NAME(Shift_R),   KEY_NAME(Control_L),    KEY_NAME(Control_R),
    KEY_NAME(Alt_L),       KEY_NAME(Alt_R),     KEY_NAME(Super_L),      KEY_NAME(Super_R),
    KEY_NAME(Mode_switch), KEY_NAME(Caps_Lock), KEY_NAME(Num_Lock),     KEY_NAME(Scroll_Lock),
    KEY_NAME(Pause),       KEY_NAME(Print),     KEY_NAME(Sys_Req),      KEY_NAME(Menu),
    KEY_NAME(F1),          KEY_NAME(F2),        KEY_NAME(F3),           KEY_NAME(F4),
    KEY_NAME(F5),          KEY_NAME(F6),        KEY_NAME(F7),           KEY_NAME(F8),
    KEY_NAME(F9),          KEY_NAME(F10),       KEY_NAME(F11),          KEY_NAME(F12),
    KEY_NAME(KP_Enter),    KEY_NAME(KP_Divide), KEY_NAME(KP_Multiply),  KEY_NAME(KP_Subtract),
    KEY_NAME(KP_Add),      KEY_NAME(KP_Equal),  KEY_NAME(KP_Decimal),   KEY_NAME(KP_Delete),
    KEY_NAME(KP_Insert),   KEY_NAME(KP_End),    KEY_NAME(KP_Down),      KEY_NAME(KP_Next),
    KEY_NAME(KP_Left),     KEY_NAME(KP_Begin),  KEY_NAME(KP_Right),     KEY_NAME(KP_Home),
    KEY_NAME(KP_Up),       KEY_NAME(KP_Prior),  KEY_NAME(KP_0),         KEY_NAME(KP_1),
    KEY_NAME(KP_2),        KEY_NAME(KP_3),      KEY_NAME(KP_4),         KEY_NAME(KP_5),
    KEY_NAME(KP_6),        KEY_NAME(KP_7),      KEY_NAME(KP_8),         KEY_NAME(KP_9),
};
#undef KEY_NAME

}  // namespace

guint KeyListeners::Add(AtkKeySnoopFunc listener, gpointer data) {
  if (!listener) return 0;
  const guint id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;
  listeners_.push_back({id, listener, data});
  return id;
}

void KeyListeners::Remove(guint id) {
  std::erase_if(listeners_, [id](const Listener &l) { return l.id == id; });
}

bool KeyListeners::Tell(const AccessKeyEvent &key) {
  if (listeners_.empty()) return false;
  std::string text = KeyString(key);
  AtkKeyEventStruct event{};
  event.type = key.press ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
  event.state = key.state;
  event.keyval = key.keySym;
  event.string = text.data();
  event.length = gint(text.size());
  event.keycode = key.keyCode;
  event.timestamp = key.time;
  // A listener that runs may change the list: each is asked only while it is still on it.
  const std::vector<Listener> now = listeners_;
  for (const Listener &l : now) {
    const bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&l](const Listener &on) { return on.id == l.id; });
    if (still && l.listener(&event, l.data) != 0) return true;
  }
  return false;
}

std::string KeyString(const AccessKeyEvent &key) {
  if (key.press && key.character != 0 && g_unichar_validate(key.character) &&
      g_unichar_isgraph(key.character)) {
    char utf8[8] = {};
    g_unichar_to_utf8(key.character, utf8);
    return utf8;
  }
  for (const KeyName &k : kKeyNames)
    if (k.keySym == key.keySym) return k.name;
  // A character's own keysym, which a release carries without the character.
  const std::uint32_t c = (key.keySym & 0xFF000000u) == 0x01000000u ? key.keySym & 0x00FFFFFFu
                          : key.keySym < 0x100                      ? key.keySym
                                                                    : 0;
  if (c != 0 && g_unichar_validate(c) && g_unichar_isgraph(c)) {
    char utf8[8] = {};
    g_unichar_to_utf8(c, utf8);
    return utf8;
  }
  return {};
}

}  // namespace pm
