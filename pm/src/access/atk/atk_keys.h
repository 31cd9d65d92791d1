// Keys for the bridge: the key listeners ATK's utility keeps (what the
// bridge hears every key through, so that a screen reader's own commands
// work), and each key told to them as ATK describes a key.
#pragma once

#include "access/access_model.h"

#include <atk/atk.h>

#include <string>
#include <vector>

namespace pm {

class KeyListeners {
 public:
  // Answers the listener's id, never 0.
  guint Add(AtkKeySnoopFunc listener, gpointer data);
  void Remove(guint id);
  bool Empty() const { return listeners_.empty(); }
  // Tells the listeners in the order they came until one takes the key:
  // true when one did. A listener may add or remove listeners meanwhile.
  bool Tell(const AccessKeyEvent &key);

 private:
  struct Listener {
    guint id;
    AtkKeySnoopFunc listener;
    gpointer data;
  };
  std::vector<Listener> listeners_;
  guint nextId_ = 1;
};

// What ATK carries as a key's string: the character the key types where it
// shows as one, else the key's name ("Return", "KP_Insert"); "" for neither.
std::string KeyString(const AccessKeyEvent &key);

}  // namespace pm
