// What a person waits for after a key, on a real X server: from just before
// the key is pressed (through XTEST, as a keyboard would) to the last damage
// event it causes in the notebook's window, once the window stays quiet
// again. The floor is a bare SDL window of the same size that fills itself
// anew on each key, timed the same way in the same run.
//   page turn: Ctrl+PgDn and Ctrl+PgUp in a notebook of 10,000 entries on 100 pages.
//   PgDn: in a list of 10,000 entries on one page.
//   find: "entry 73" typed a letter at a time and taken back by Backspace, in
//     notebooks of 1,000, 10,000 and 100,000 entries on 10, 100 and 1,000
//     pages; the first letter of each find, which opens the Found page, is
//     also given alone.
// Usage: bench_keystroke [KLIV] [PRESSES]; KLIV (empty: the default) is
// ../bin/kliv beside this benchmark.

#include "bench_icons.h"
#include "damage_timer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char *kScreen = "1024x768";
constexpr int kQuietMs = 50;     // no more drawing after this long: the key is answered
constexpr int kAnswerMs = 2000;  // a key that draws nothing within this long counts as lost

void WriteNotebook(const fs::path &file, const std::vector<std::string> &icons, int entries, int perPage) {
  std::ofstream data(file, std::ios::binary);
  data << "TITLE = \"Benchmark\"\n";
  for (int i = 0; i < entries; ++i) {
    if (i % perPage == 0) data << "PAGE \"Page " << i / perPage << "\" d h P" << i / perPage << "\n";
    data << "ITEM prog" << i << " - \"" << icons[static_cast<std::size_t>(i) % icons.size()] << "\" \"Entry " << i
         << "\" \"\"\n";
  }
}

struct Stats {
  double median = 0, p95 = 0, max = 0;
  int lost = 0;
};

// Of the presses i for which take(i) holds (all when it is empty).
Stats Summarise(const std::vector<double> &times, const std::function<bool(int)> &take = {}) {
  Stats s;
  std::vector<double> ms;
  for (std::size_t i = 0; i < times.size(); ++i) {
    if (take && !take(int(i))) continue;
    if (times[i] < 0) ++s.lost;
    else ms.push_back(times[i]);
  }
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  s.median = ms[ms.size() / 2];
  s.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  s.max = ms.back();
  return s;
}

// The keys of one press: pressed in order, released in the reverse order.
using Chord = std::vector<KeySym>;

class Keyboard {
 public:
  Keyboard() : dpy_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
  }
  Keyboard(const Keyboard &) = delete;
  Keyboard &operator=(const Keyboard &) = delete;

  bool Ok() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return dpy_ != nullptr && XTestQueryExtension(dpy_, &event, &error, &major, &minor);
  }
  void Focus(xcb_window_t window) {
    XSetInputFocus(dpy_, static_cast<::Window>(window), RevertToParent, CurrentTime);
    XSync(dpy_, False);
  }
  void Press(const Chord &keys) {
    for (KeySym k : keys) XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, k), True, CurrentTime);
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
      XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, *k), False, CurrentTime);
    XFlush(dpy_);
  }

 private:
  Display *dpy_;
};

// A program started and settled on the server, ended when this goes.
class Running {
 public:
  Running(DamageWatch &watch, const std::vector<std::string> &args) : watch_(watch) {
    pid_ = StartProgram(args);
    if (!WaitUntilSettled(watch_, pid_, watch_.Now(), 600, 20000)) {
      pid_ = -1;
      return;
    }
    if (const DamageWatch::Window *w = watch_.LargestOf(pid_)) window_ = *w;
  }
  ~Running() {
    if (pid_ > 0) EndProgram(pid_);
  }
  Running(const Running &) = delete;
  Running &operator=(const Running &) = delete;

  bool Ok() const { return pid_ > 0 && window_.id != 0; }
  const DamageWatch::Window &Window() const { return window_; }

  // Milliseconds from just before the keys to the last drawing they cause; -1
  // when nothing is drawn.
  double Time(Keyboard &keyboard, const Chord &keys) {
    watch_.Pump(0);
    const double t0 = watch_.Now();
    keyboard.Press(keys);
    for (;;) {
      watch_.Pump(1);
      const double now = watch_.Now();
      const DamageWatch::Window *w = watch_.Find(window_.id);
      if (w == nullptr || w->dead) return -1;
      if (w->lastAny > t0 && now - w->lastAny > kQuietMs) return w->lastAny - t0;
      if (now - t0 > kAnswerMs) return -1;
    }
  }

  // Times each press that next() gives: milliseconds, -1 for a press that drew nothing.
  std::vector<double> Series(Keyboard &keyboard, int presses, const std::function<Chord(int)> &next) {
    keyboard.Focus(window_.id);
    Settle();
    std::vector<double> ms;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
      ms.push_back(Time(keyboard, next(i)));
      if (ms.back() < 0 && ++lost == i + 1 && lost == 3) break;  // the keys do not reach the window
    }
    return ms;
  }

 private:
  // Until nothing has been drawn for the quiet time.
  void Settle() {
    double since = watch_.Now();
    for (;;) {
      watch_.Pump(5);
      const DamageWatch::Window *w = watch_.Find(window_.id);
      const double last = std::max(since, w != nullptr ? w->lastAny : since);
      if (watch_.Now() - last > 4 * kQuietMs) return;
    }
  }

  DamageWatch &watch_;
  pid_t pid_ = -1;
  DamageWatch::Window window_{0};
};

void Report(const std::string &what, const Stats &s, const Stats &floor, int width, int height) {
  std::printf("%-52s median %6.2f ms  p95 %6.2f  max %6.2f%s\n", what.c_str(), s.median, s.p95, s.max,
              s.lost ? "  (some presses drew nothing)" : "");
  std::printf("%-52s median %6.2f ms  p95 %6.2f  max %6.2f   ratio %.1f\n",
              ("  bare redraw, " + std::to_string(width) + "x" + std::to_string(height) + " SDL window").c_str(),
              floor.median, floor.p95, floor.max, floor.median > 0 ? s.median / floor.median : 0);
}

struct Case {
  std::string what;
  fs::path notebook;
  std::function<Chord(int)> keys;
  // The presses also reported alone, and what they are.
  std::function<bool(int)> part = {};
  std::string partName = {};
};

// A find typed and taken back: the letters of "entry 73", then a Backspace for each.
const KeySym kFindKeys[] = {XK_e, XK_n, XK_t, XK_r, XK_y, XK_space, XK_7, XK_3};
constexpr int kFindLetters = sizeof kFindKeys / sizeof kFindKeys[0];

Chord FindKey(int i) {
  const int k = i % (2 * kFindLetters);
  return Chord{k < kFindLetters ? kFindKeys[k] : KeySym(XK_BackSpace)};
}

}  // namespace

int main(int argc, char **argv) {
  const fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
  const std::string kliv = argc > 1 && *argv[1] != 0 ? argv[1] : (self / ".." / "bin" / "kliv").string();
  const std::string floor = (self / "bench_sdl_floor").string();
  const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("bench_keystroke: no X display; nothing timed\n");
    return 0;
  }
  DamageWatch watch;
  Keyboard keyboard;
  if (!watch.Ok() || !keyboard.Ok()) {
    std::fprintf(stderr, "bench_keystroke: the X server lacks the DAMAGE or XTEST extension\n");
    return 1;
  }
  std::string tmpl = (fs::temp_directory_path() / "bench-keystroke-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) return 1;
  const fs::path dir = tmpl;
  const std::vector<std::string> icons = WriteBenchIcons(dir, 1000);
  WriteNotebook(dir / "PAGES.DAT", icons, 10000, 100);
  WriteNotebook(dir / "LIST.DAT", icons, 10000, 10000);
  WriteNotebook(dir / "FIND1K.DAT", icons, 1000, 100);
  WriteNotebook(dir / "FIND100K.DAT", icons, 100000, 100);
  std::ofstream(dir / "system.ini") << "[PM_ControlPanel]\nLogoDisplayTime=0\n";
  ::setenv("PM_SYSTEM_INI", (dir / "system.ini").c_str(), 1);
  ::setenv("PM_USER_INI", (dir / "user.ini").c_str(), 1);
  ::setenv("PM_SCREEN", kScreen, 1);
  ::setenv("PM_DISPLAY", "sdl", 1);
  ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);

  std::vector<Case> cases = {
      {"page turn (Ctrl+PgDn), 10,000 entries, 100 pages", dir / "PAGES.DAT",
       [](int i) { return Chord{XK_Control_L, KeySym(i / 99 % 2 == 0 ? XK_Next : XK_Prior)}; }},
      {"PgDn, 10,000 entries in one list", dir / "LIST.DAT", [](int) { return Chord{XK_Next}; }},
  };
  for (const auto &[file, size] : {std::pair{"FIND1K.DAT", "1,000 entries, 10 pages"},
                                   std::pair{"PAGES.DAT", "10,000 entries, 100 pages"},
                                   std::pair{"FIND100K.DAT", "100,000 entries, 1,000 pages"}})
    cases.push_back({std::string("find keystroke, ") + size, dir / file, FindKey,
                     [](int i) { return i % (2 * kFindLetters) == 0; }, "  of which the first letters"});
  int status = 0;
  for (const Case &c : cases) {
    std::vector<double> kl, bare;
    int width = 0, height = 0;
    {
      Running program(watch, {kliv, c.notebook.string()});
      if (!program.Ok()) {
        std::fprintf(stderr, "bench_keystroke: the notebook shows no settled window\n");
        status = 1;
        break;
      }
      width = program.Window().width;
      height = program.Window().height;
      kl = program.Series(keyboard, presses, c.keys);
    }
    {
      Running bareWindow(watch, {floor, std::to_string(width), std::to_string(height)});
      if (!bareWindow.Ok()) {
        std::fprintf(stderr, "bench_keystroke: the bare SDL window did not show\n");
        status = 1;
        break;
      }
      bare = bareWindow.Series(keyboard, presses, [](int) { return Chord{XK_Next}; });
    }
    const Stats shown = Summarise(kl), floorShown = Summarise(bare);
    if (shown.median <= 0 || floorShown.median <= 0) {
      std::fprintf(stderr, "bench_keystroke: %s: the keys drew nothing (kliv %d, bare window %d lost)\n",
                   c.what.c_str(), shown.lost, floorShown.lost);
      status = 1;
      continue;
    }
    Report(c.what, shown, floorShown, width, height);
    if (c.part) {
      const Stats part = Summarise(kl, c.part);
      std::printf("%-52s median %6.2f ms  p95 %6.2f  max %6.2f\n", c.partName.c_str(), part.median, part.p95, part.max);
    }
  }
  fs::remove_all(dir);
  return status;
}
