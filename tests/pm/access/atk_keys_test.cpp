// Keys as the bridge's key listeners get them through ATK: the key's string
// and fields, the listeners asked in turn until one takes the key, and
// listeners that come and go while a key is being told.
#include "access/atk/atk_keys.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

pm::AccessKeyEvent Key(bool press, std::uint32_t keySym, std::uint32_t character) {
  pm::AccessKeyEvent key;
  key.press = press;
  key.keySym = keySym;
  key.character = character;
  return key;
}

TEST(AtkKeys, AKeyIsWhatItTypesWhereThatShowsElseItsName) {
  struct Case {
    pm::AccessKeyEvent key;
    const char *string;
  };
  const Case cases[] = {
      {Key(true, XK_h, 'h'), "h"},
      {Key(false, XK_h, 0), "h"},  // a release types nothing, but is the same key
      {Key(true, XK_exclam, '!'), "!"},
      {Key(true, XK_eacute, 0xE9), "\xC3\xA9"},
      {Key(false, 0x01000000u | 0x20AC, 0), "\xE2\x82\xAC"},
      {Key(true, XK_Return, 0x0D), "Return"},
      {Key(true, XK_space, ' '), "space"},
      {Key(true, XK_KP_Insert, 0), "KP_Insert"},
      {Key(true, XK_Insert, 0), "Insert"},
      {Key(true, 0, 0), ""},
  };
  for (const Case &c : cases) EXPECT_EQ(pm::KeyString(c.key), c.string) << c.key.keySym;
}

struct Heard {
  std::vector<std::string> log;
  pm::KeyListeners *listeners = nullptr;
  guint removeWhileTold = 0;
};

gint Record(AtkKeyEventStruct *event, gpointer data, const char *who, bool takes) {
  auto *heard = static_cast<Heard *>(data);
  heard->log.push_back(std::string(who) + (event->type == ATK_KEY_EVENT_PRESS ? " press " : " release ") +
                       std::to_string(event->keyval) + " " + std::to_string(event->keycode) + " " +
                       std::to_string(event->state) + " " + std::to_string(event->timestamp) + " '" +
                       std::string(event->string, std::size_t(event->length)) + "'");
  if (heard->removeWhileTold != 0) {
    heard->listeners->Remove(heard->removeWhileTold);
    heard->removeWhileTold = 0;
  }
  return takes ? TRUE : FALSE;
}

gint First(AtkKeyEventStruct *event, gpointer data) { return Record(event, data, "first", false); }
gint Taker(AtkKeyEventStruct *event, gpointer data) {
  return Record(event, data, "taker", event->keyval == XK_Insert);
}
gint Last(AtkKeyEventStruct *event, gpointer data) { return Record(event, data, "last", false); }

TEST(AtkKeys, ListenersAreAskedInTurnUntilOneTakesTheKey) {
  pm::KeyListeners listeners;
  Heard heard;
  heard.listeners = &listeners;
  EXPECT_FALSE(listeners.Tell(Key(true, XK_h, 'h')));  // no one to ask
  const guint first = listeners.Add(First, &heard);
  listeners.Add(Taker, &heard);
  const guint last = listeners.Add(Last, &heard);
  EXPECT_NE(first, 0u);

  pm::AccessKeyEvent insert = Key(true, XK_Insert, 0);
  insert.keyCode = 118;
  insert.state = 1;
  insert.time = 4242;
  EXPECT_TRUE(listeners.Tell(insert));
  EXPECT_EQ(heard.log, (std::vector<std::string>{"first press 65379 118 1 4242 'Insert'",
                                                 "taker press 65379 118 1 4242 'Insert'"}));

  // The first listener removes the last one while it is told: the last is not asked.
  heard.log.clear();
  heard.removeWhileTold = last;
  EXPECT_FALSE(listeners.Tell(Key(false, XK_h, 0)));
  EXPECT_EQ(heard.log,
            (std::vector<std::string>{"first release 104 0 0 0 'h'", "taker release 104 0 0 0 'h'"}));

  heard.log.clear();
  listeners.Remove(first);
  EXPECT_FALSE(listeners.Tell(Key(true, XK_h, 'h')));
  EXPECT_EQ(heard.log, (std::vector<std::string>{"taker press 104 0 0 0 'h'"}));
}

}  // namespace
