// Keys reach an assistive technology's key listener before any window: each
// press and release, named as the host names it; a key the listener takes
// goes to no window, nor the text its press typed.
#include "access_fixture.h"

#include "core/access_hook.h"
#include "display/headless/headless.h"

#include <X11/keysym.h>

#include <thread>

namespace accesstest {
namespace {

// Says what it heard, and takes the keys take says.
class Listener final : public pm::AccessKeyListener {
 public:
  std::function<bool(const pm::AccessKey &)> take;
  std::vector<std::string> heard;
  bool Key(const pm::AccessKey &key) override {
    heard.push_back(std::string(key.press ? "press " : "release ") + std::to_string(key.keySym) + " code " +
                    std::to_string(key.keyCode) + " state " + std::to_string(key.state) + " char " +
                    std::to_string(key.character));
    return take && take(key);
  }
};

pm::InputEvent KeyEvent(bool press, ULONG keySym, USHORT keyCode, USHORT vk, ULONG character,
                        bool notForWindows) {
  pm::InputEvent e;
  e.kind = pm::InputKind::Key;
  e.keyUp = !press;
  e.keySym = keySym;
  e.keyCode = keyCode;
  e.virtualKey = vk;
  e.character = character;
  e.notForWindows = notForWindows && press;
  return e;
}

pm::InputEvent Text(ULONG character) {
  pm::InputEvent e;
  e.kind = pm::InputKind::Char;
  e.character = character;
  return e;
}

class KeyAccessTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    frame = MakeFrame("Keys", FCF_TITLEBAR, &client);
    WinSetFocus(HWND_DESKTOP, client);
    Client().proc = [this](HWND, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
      if (msg != WM_CHAR) return nullptr;
      const USHORT fs = SHORT1FROMMP(mp1);
      if (fs & KC_KEYUP)
        typed.push_back("up");
      else if (fs & KC_VIRTUALKEY)
        typed.push_back("vk " + std::to_string(SHORT2FROMMP(mp2)));
      else if (fs & KC_CHAR)
        typed.push_back(std::string("char ") + char(SHORT1FROMMP(mp2)));
      return MRFROMLONG(TRUE);
    };
    Settle();
  }
  void TearDown() override {
    pm::SetAccessKeyListener(nullptr);
    AccessTest::TearDown();
  }

  // 'h' as the host gives it: the press, the text it typed, the release.
  void TypeH() {
    pm::HeadlessInject(KeyEvent(true, XK_h, 43, 0, 'h', true));
    pm::HeadlessInject(Text('h'));
    pm::HeadlessInject(KeyEvent(false, XK_h, 43, 0, 0, true));
  }
  void PressDown() {
    pm::HeadlessInject(KeyEvent(true, XK_Down, 116, VK_DOWN, 0, false));
    pm::HeadlessInject(KeyEvent(false, XK_Down, 116, VK_DOWN, 0, false));
  }

  HWND frame = NULLHANDLE;
  HWND client = NULLHANDLE;
  std::vector<std::string> typed;
};

TEST_F(KeyAccessTest, TheListenerHearsEveryKeyFirstAndWhatItTakesGoesToNoWindow) {
  const std::string hPress = "press " + std::to_string(XK_h) + " code 43 state 0 char 104";
  const std::string hRelease = "release " + std::to_string(XK_h) + " code 43 state 0 char 0";
  const std::string downPress = "press " + std::to_string(XK_Down) + " code 116 state 0 char 0";
  const std::string downRelease = "release " + std::to_string(XK_Down) + " code 116 state 0 char 0";
  const std::string down = "vk " + std::to_string(VK_DOWN);
  struct Case {
    const char *what;
    std::function<bool(const pm::AccessKey &)> take;
    std::vector<std::string> typed;
  };
  const std::vector<Case> cases = {
      {"nothing taken", nullptr, {"char h", "up", down, "up"}},
      // The text 'h' typed goes with its press; its release and the next key do not.
      {"the press of a key that types",
       [](const pm::AccessKey &k) { return k.press && k.keySym == XK_h; },
       {"up", down, "up"}},
      {"a key that types nothing",
       [](const pm::AccessKey &k) { return k.keySym == XK_Down; },
       {"char h", "up"}},
  };
  for (const Case &c : cases) {
    Listener listener;
    listener.take = c.take;
    pm::SetAccessKeyListener(&listener);
    typed.clear();
    TypeH();
    PressDown();
    Settle();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{hPress, hRelease, downPress, downRelease})) << c.what;
    EXPECT_EQ(typed, c.typed) << c.what;
  }
}

TEST_F(KeyAccessTest, AListenerOfAnotherThreadHearsNothingOfThisOne) {
  Listener listener;
  listener.take = [](const pm::AccessKey &) { return true; };
  std::thread([&listener] { pm::SetAccessKeyListener(&listener); }).join();
  TypeH();
  Settle();
  EXPECT_TRUE(listener.heard.empty());
  EXPECT_EQ(typed, (std::vector<std::string>{"char h", "up"}));
}

}  // namespace
}  // namespace accesstest
