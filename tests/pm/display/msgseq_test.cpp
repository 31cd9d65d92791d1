// The sequence comparison that every window-system test relies on: it must
// accept exactly the sequences the table describes and say where others differ.
#include "support/msgseq.h"

#include <pm/win.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using msgseq::Expect;
using msgseq::Optional;
using msgseq::Posted;
using msgseq::Received;
using msgseq::Sent;

// Feeds hand-built lists of received messages to msgseq::Matches and checks both its verdict and
// the text of its failure report. The table test runs many small pairs of lists, the report test
// one pair with two different faults. The remaining tests cover message names and the ignoring and
// clearing of a Sequence. The two handles are only values to compare, so no window or queue is
// created.
constexpr HWND kA = 0x10000001;
constexpr HWND kB = 0x10000002;

Received S(ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0, HWND hwnd = kA) {
  return Received{hwnd, msg, false, MPFROMLONG(mp1), MPFROMLONG(mp2)};
}
Received P(ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0, HWND hwnd = kA) {
  return Received{hwnd, msg, true, MPFROMLONG(mp1), MPFROMLONG(mp2)};
}
// Sent by the default procedure of its sender.
Received D(ULONG msg) { return Received{kA, msg, false, MPVOID, MPVOID, true}; }

// what serves both as the sequence name given to Matches and as the label of a failing case;
// matches is the verdict wanted.
struct Case {
  const char *what;
  std::vector<Expect> expected;
  std::vector<Received> received;
  bool matches;
};

TEST(MessageSequence, ComparesByTheFlagsOfEachEntry) {
  const Case cases[] = {
      {"identical", {{WM_CREATE, Sent}, {WM_SIZE, Sent}}, {S(WM_CREATE), S(WM_SIZE)}, true},
      {"empty both", {}, {}, true},
      {"order matters", {{WM_CREATE, Sent}, {WM_SIZE, Sent}}, {S(WM_SIZE), S(WM_CREATE)}, false},
      {"optional missing", {{WM_CREATE}, {WM_SHOW, Optional}, {WM_SIZE}}, {S(WM_CREATE), S(WM_SIZE)}, true},
      {"optional present",
       {{WM_CREATE}, {WM_SHOW, Optional}, {WM_SIZE}},
       {S(WM_CREATE), S(WM_SHOW), S(WM_SIZE)},
       true},
      {"optional at the end", {{WM_CREATE}, {WM_SHOW, Optional}}, {S(WM_CREATE)}, true},
      {"missing entry", {{WM_CREATE}, {WM_SIZE}}, {S(WM_CREATE)}, false},
      {"extra entry", {{WM_CREATE}}, {S(WM_CREATE), S(WM_SIZE)}, false},
      {"sent wanted, posted came", {{WM_PAINT, Sent}}, {P(WM_PAINT)}, false},
      {"posted wanted, sent came", {{WM_PAINT, Posted}}, {S(WM_PAINT)}, false},
      {"either delivery", {{WM_PAINT}, {WM_PAINT, Sent | Posted}}, {S(WM_PAINT), P(WM_PAINT)}, true},
      {"parameters ignored without flags",
       {{WM_SIZE, Sent, MPFROMLONG(9), MPFROMLONG(9)}},
       {S(WM_SIZE, 1, 2)},
       true},
      {"mp1 compared", {{WM_SHOW, msgseq::Mp1, MPFROMLONG(1)}}, {S(WM_SHOW, 0)}, false},
      {"mp2 compared",
       {{WM_SIZE, msgseq::Mp2, MPVOID, MPFROM2SHORT(20, 10)}},
       {S(WM_SIZE, 0, 0x000A0014)},
       true},
      {"window compared", {{WM_CREATE, msgseq::Window, MPVOID, MPVOID, kB}}, {S(WM_CREATE, 0, 0, kA)}, false},
      {"mp1 alike in its mask",
       {{.msg = WM_CHAR, .flags = msgseq::Mp1, .mp1 = MPFROMLONG(0x0011), .mp1Mask = 0x00FF}},
       {S(WM_CHAR, 0x3411)},
       true},
      {"mp1 differing in its mask",
       {{.msg = WM_CHAR, .flags = msgseq::Mp1, .mp1 = MPFROMLONG(0x0011), .mp1Mask = 0x00FF}},
       {S(WM_CHAR, 0x0012)},
       false},
      {"mp2 mask without its flag",
       {{.msg = WM_CHAR, .mp2 = MPFROMLONG(1), .mp2Mask = 0xFF}},
       {S(WM_CHAR, 0, 2)},
       true},
      {"through the default procedure wanted", {{WM_CHAR, msgseq::ViaDefault}}, {D(WM_CHAR)}, true},
      {"through the default procedure wanted, sent directly",
       {{WM_CHAR, msgseq::ViaDefault}},
       {S(WM_CHAR)},
       false},
      {"either way without the flag", {{WM_CHAR}, {WM_CHAR}}, {S(WM_CHAR), D(WM_CHAR)}, true},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(bool(msgseq::Matches(c.what, c.received, c.expected)), c.matches) << c.what;
  }
}

TEST(MessageSequence, ReportShowsBothSequencesSideBySideWithNames) {
  const std::vector<Expect> expected = {{WM_CREATE, Sent}, {WM_SIZE, Sent}, {WM_PAINT, Posted}};
  const std::vector<Received> received = {S(WM_CREATE), S(WM_MOVE), S(WM_SIZE), S(WM_PAINT)};
  ::testing::AssertionResult result = msgseq::Matches("owner", received, expected);
  ASSERT_FALSE(result);
  const std::string report = result.message();
  EXPECT_NE(report.find("\"owner\""), std::string::npos) << report;
  // The extra WM_MOVE is shown as unexpected and the comparison resynchronises on WM_SIZE.
  EXPECT_NE(report.find("| WM_MOVE sent"), std::string::npos) << report;
  EXPECT_NE(report.find("<-- unexpected"), std::string::npos) << report;
  EXPECT_NE(report.find("WM_SIZE sent"), std::string::npos) << report;
  // The paint came by the wrong road.
  EXPECT_NE(report.find("WM_PAINT posted"), std::string::npos) << report;
  EXPECT_NE(report.find("<-- differs"), std::string::npos) << report;
  // A mask and the default procedure are shown on both sides.
  const std::vector<Expect> masked = {
      {.msg = WM_CHAR, .flags = msgseq::Mp1 | msgseq::ViaDefault, .mp1 = MPFROMLONG(0x10), .mp1Mask = 0xF0}};
  const std::string other = msgseq::Matches("owner", std::vector<Received>{D(WM_CHAR)}, masked).message();
  EXPECT_NE(other.find("WM_CHAR via default mp1=0x10&0xf0"), std::string::npos) << other;
  EXPECT_NE(other.find("| WM_CHAR sent via default mp1=0x0"), std::string::npos) << other;
}

TEST(MessageSequence, NamesUserAndRegisteredMessages) {
  EXPECT_EQ(msgseq::MessageName(WM_CREATE), "WM_CREATE");
  EXPECT_EQ(msgseq::MessageName(WM_USER + 3), "WM_USER+3");
  // Uses another number than the check above, so the registered name cannot affect the WM_USER+3
  // form.
  msgseq::NameMessage(WM_USER + 4, "UM_PROGRESS");
  EXPECT_EQ(msgseq::MessageName(WM_USER + 4), "UM_PROGRESS");
}

TEST(MessageSequence, IgnoredMessagesAreNotRecorded) {
  msgseq::Sequence seq("control");
  seq.Ignore(WM_MOUSEMOVE);
  seq.Add(S(WM_MOUSEMOVE));
  seq.Add(S(WM_BUTTON1DOWN));
  EXPECT_TRUE(msgseq::Matches(seq, {{WM_BUTTON1DOWN, Sent}}));
  // An entry left behind would fail the next comparison, since an empty table accepts no extra
  // message.
  seq.Clear();
  EXPECT_TRUE(msgseq::Matches(seq, {}));
}

}  // namespace
