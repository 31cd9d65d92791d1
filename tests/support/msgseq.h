// Message-sequence testing: window procedures record what they receive into a
// named sequence, and a test compares it with a table of expected entries.
//
//   msgseq::Sequence owner("owner");
//   msgseq::Recorder recorder(hwndFrame, owner);     // subclasses the window
//   WinSetWindowPos(hwndFrame, ...);
//   msgseq::Pump(hab);                                // posted messages are marked as such
//   const msgseq::Expect kMove[] = {
//     {WM_ADJUSTWINDOWPOS, msgseq::Sent},
//     {WM_MOVE, msgseq::Sent | msgseq::Optional},
//     {WM_SIZE, msgseq::Sent | msgseq::Mp2 | msgseq::ViaDefault, MPVOID, MPFROM2SHORT(200, 100)},
//     {WM_PAINT, msgseq::Posted},
//   };
//   EXPECT_TRUE(msgseq::Matches(owner, kMove));
//
// A mismatch prints the expected and the received sequence side by side, with
// message names. Keep one Sequence per role (control, owner, parent) so that
// their interleaving does not make a test brittle.
#pragma once

#include <pm/types.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace msgseq {

// Flags of an expected entry. Without Sent or Posted either delivery matches;
// parameters and the window are compared only when their flag is given, a
// parameter only in the bits of its mask. ViaDefault: sent by the default
// window procedure of the procedure that sent it, as a key that a window
// leaves to WinDefWindowProc reaches the owner.
enum : unsigned {
  Sent = 0x01,
  Posted = 0x02,
  Mp1 = 0x04,
  Mp2 = 0x08,
  Window = 0x10,
  Optional = 0x20,
  ViaDefault = 0x40,
};

inline constexpr std::uintptr_t kAllBits = ~std::uintptr_t{0};

// With masks, written with designators:
//   {.msg = WM_CHAR, .flags = Mp1, .mp1 = MPFROMSHORT(KC_CHAR), .mp1Mask = KC_CHAR}
struct Expect {
  ULONG msg = 0;
  unsigned flags = 0;
  MPARAM mp1 = MPVOID;
  MPARAM mp2 = MPVOID;
  HWND hwnd = NULLHANDLE;
  std::uintptr_t mp1Mask = kAllBits;
  std::uintptr_t mp2Mask = kAllBits;
};

struct Received {
  HWND hwnd = NULLHANDLE;
  ULONG msg = 0;
  bool posted = false;
  MPARAM mp1 = MPVOID;
  MPARAM mp2 = MPVOID;
  bool viaDefault = false;  // sent by the default procedure of its sender
};

// One recorded sequence. Recording is thread-safe; a test reads it after the
// messages have been handled.
class Sequence {
 public:
  explicit Sequence(std::string name = "messages") : name_(std::move(name)) {}
  Sequence(const Sequence &) = delete;
  Sequence &operator=(const Sequence &) = delete;

  const std::string &Name() const { return name_; }
  // Messages that are never recorded (mouse moves, pointer queries and other noise).
  void Ignore(ULONG msg);
  void Add(const Received &entry);
  void Clear();
  std::vector<Received> Messages() const;
  // True when msg has been recorded at least once.
  bool Contains(ULONG msg) const;

 private:
  std::string name_;
  mutable std::mutex mutex_;
  std::set<ULONG> ignored_;
  std::vector<Received> messages_;
};

// Compares a recorded sequence with the expected one. Optional entries may be
// missing; every other entry must appear in order, and nothing else may.
::testing::AssertionResult Matches(const Sequence &sequence, std::span<const Expect> expected);
::testing::AssertionResult Matches(const Sequence &sequence, std::initializer_list<Expect> expected);
::testing::AssertionResult Matches(const std::string &name, std::span<const Received> received,
                                   std::span<const Expect> expected);

// The name of a message for printing: one given with NameMessage, the
// platform's name, WM_USER+n, or the number in hexadecimal.
std::string MessageName(ULONG msg);
// Gives a test's own or a control's messages a name in mismatch reports.
void NameMessage(ULONG msg, const char *name);

// For window procedures a test writes itself: records one received message,
// marked as posted when it is the one the harness is dispatching from the
// queue, and as come through the default procedure when it did.
void Record(Sequence &sequence, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Records everything a window receives by subclassing it; the destructor takes
// the subclass out again when the window still exists and nobody subclassed it
// after the recorder.
class Recorder {
 public:
  Recorder(HWND hwnd, Sequence &sequence);
  ~Recorder();
  Recorder(const Recorder &) = delete;
  Recorder &operator=(const Recorder &) = delete;

  // False when the window could not be subclassed (a stale handle).
  bool Installed() const { return installed_; }

 private:
  HWND hwnd_;
  bool installed_ = false;
};

// Dispatches one message that came from the queue, so that recorders mark it
// as posted. Messages that another loop dispatches (a modal dialog's) cannot
// be told apart and are recorded as sent; expect them with neither flag.
MRESULT Dispatch(HAB hab, QMSG &qmsg);

// Dispatches what the queue holds, including the paints and timers it makes,
// until it is empty or WM_QUIT comes (not dispatched; *quit is set). Stops
// after limit messages so that a paint loop cannot hang a test. Returns the
// number dispatched.
int Pump(HAB hab, int limit = 10000, bool *quit = nullptr);

// Pumps until done() is true or timeoutMs passes (a guard against hangs, not a
// measurement). Returns done().
bool PumpUntil(HAB hab, const std::function<bool()> &done, int timeoutMs = 5000);

}  // namespace msgseq
