// Recorded sequences and their comparison with expected tables.
#include "support/msgseq.h"

#include "core/message_names.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <map>

namespace msgseq {

void Sequence::Ignore(ULONG msg) {
  std::lock_guard lock(mutex_);
  // Affects later Add calls only; entries recorded before this call stay in the sequence.
  ignored_.insert(msg);
}

void Sequence::Add(const Received &entry) {
  std::lock_guard lock(mutex_);
  if (!ignored_.contains(entry.msg)) messages_.push_back(entry);
}

void Sequence::Clear() {
  std::lock_guard lock(mutex_);
  // The ignored numbers are kept, so a test can clear between steps without calling Ignore again.
  messages_.clear();
}

std::vector<Received> Sequence::Messages() const {
  std::lock_guard lock(mutex_);
  // The copy is made under the lock, so a caller can walk it while other threads go on adding.
  return messages_;
}

bool Sequence::Contains(ULONG msg) const {
  std::lock_guard lock(mutex_);
  return std::any_of(messages_.begin(), messages_.end(), [msg](const Received &r) { return r.msg == msg; });
}

namespace {

bool SameBits(MPARAM expected, MPARAM received, std::uintptr_t mask) {
  return ((reinterpret_cast<std::uintptr_t>(expected) ^ reinterpret_cast<std::uintptr_t>(received)) & mask) ==
         0;
}

bool EntryMatches(const Expect &e, const Received &r) {
  if (e.msg != r.msg) return false;
  if ((e.flags & Sent) && !(e.flags & Posted) && r.posted) return false;
  if ((e.flags & Posted) && !(e.flags & Sent) && !r.posted) return false;
  if ((e.flags & Mp1) && !SameBits(e.mp1, r.mp1, e.mp1Mask)) return false;
  if ((e.flags & Mp2) && !SameBits(e.mp2, r.mp2, e.mp2Mask)) return false;
  if ((e.flags & Window) && e.hwnd != r.hwnd) return false;
  if ((e.flags & ViaDefault) && !r.viaDefault) return false;
  return true;
}

std::string Hex(MPARAM mp) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(mp));
  return buf;
}

std::string HexHwnd(HWND hwnd) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08" PRIx32, hwnd);
  return buf;
}

std::string Param(const char *name, MPARAM mp, std::uintptr_t mask) {
  std::string s = std::string(" ") + name + "=" + Hex(mp);
  if (mask != kAllBits) s += "&" + Hex(reinterpret_cast<MPARAM>(mask));
  return s;
}

std::string Describe(const Expect &e) {
  std::string s = MessageName(e.msg);
  if ((e.flags & Sent) && !(e.flags & Posted)) s += " sent";
  if ((e.flags & Posted) && !(e.flags & Sent)) s += " posted";
  if (e.flags & ViaDefault) s += " via default";
  if (e.flags & Mp1) s += Param("mp1", e.mp1, e.mp1Mask);
  if (e.flags & Mp2) s += Param("mp2", e.mp2, e.mp2Mask);
  if (e.flags & Window) s += " hwnd=" + HexHwnd(e.hwnd);
  if (e.flags & Optional) s += " (optional)";
  return s;
}

std::string Describe(const Received &r) {
  return MessageName(r.msg) + (r.posted ? " posted" : " sent") + (r.viaDefault ? " via default" : "") +
         " mp1=" + Hex(r.mp1) + " mp2=" + Hex(r.mp2) + " hwnd=" + HexHwnd(r.hwnd);
}

// One line of the side-by-side report; -1 leaves a column empty.
struct Row {
  int expected;
  int received;
  const char *mark;
};

// Walks both lists once, pairing entries greedily and looking at most one entry ahead. Each row
// holds indices into the two spans, and ok turns false at the first row that is not a match or a
// skipped optional entry.
std::vector<Row> Align(std::span<const Received> received, std::span<const Expect> expected, bool &ok) {
  std::vector<Row> rows;
  ok = true;
  std::size_t i = 0, j = 0;
  const auto fits = [&](std::size_t ei, std::size_t rj) {
    return ei < expected.size() && rj < received.size() && EntryMatches(expected[ei], received[rj]);
  };
  // Resynchronising looks at message numbers only, so that an entry with the
  // wrong parameters shows as differing rather than shifting the rest.
  const auto same = [&](std::size_t ei, std::size_t rj) {
    return ei < expected.size() && rj < received.size() && expected[ei].msg == received[rj].msg;
  };
  while (i < expected.size() && j < received.size()) {
    if (fits(i, j)) {
      rows.push_back({int(i++), int(j++), ""});
    } else if (expected[i].flags & Optional) {
      // Tested before the resynchronising cases, so an optional entry that does not fit is passed
      // over without using up a received message or failing the comparison.
      rows.push_back({int(i++), -1, ""});
    } else if (!same(i, j) && same(i, j + 1)) {
      // With A B expected and A X B received, X meets B here; the next received message is B, so X
      // alone is reported and B still matches.
      ok = false;
      rows.push_back({-1, int(j++), "  <-- unexpected"});
    } else if (!same(i, j) && same(i + 1, j)) {
      // With A B C expected and A C received, C meets B; the next expected entry is C, so B is
      // missing and C still matches.
      ok = false;
      rows.push_back({int(i++), -1, "  <-- missing"});
    } else {
      // Both sides advance, which keeps the loop moving when one entry of lookahead finds nothing.
      // With A B expected and A X Y B received, X is paired with B as differing, then Y and B are
      // listed as unexpected.
      ok = false;
      rows.push_back({int(i++), int(j++), "  <-- differs"});
    }
  }
  // The main loop ends when either list runs out, so at most one of these two tail loops has
  // entries left.
  for (; i < expected.size(); ++i) {
    bool optional = expected[i].flags & Optional;
    if (!optional) ok = false;
    rows.push_back({int(i), -1, optional ? "" : "  <-- missing"});
  }
  for (; j < received.size(); ++j) {
    ok = false;
    rows.push_back({-1, int(j), "  <-- unexpected"});
  }
  return rows;
}

// Guards the map behind ExtraNames(); callers lock it before they call that function and hold it
// while they use the reference.
std::mutex names_mutex;
std::map<ULONG, std::string> &ExtraNames() {
  static std::map<ULONG, std::string> names;
  return names;
}

}  // namespace

std::string MessageName(ULONG msg) {
  {
    std::lock_guard lock(names_mutex);
    auto it = ExtraNames().find(msg);
    if (it != ExtraNames().end()) return it->second;
  }
  return pm::MessageLabel(msg);
}

void NameMessage(ULONG msg, const char *name) {
  std::lock_guard lock(names_mutex);
  ExtraNames()[msg] = name;
}

::testing::AssertionResult Matches(const std::string &name, std::span<const Received> received,
                                   std::span<const Expect> expected) {
  bool ok = false;
  std::vector<Row> rows = Align(received, expected, ok);
  if (ok) return ::testing::AssertionSuccess();

  std::vector<std::string> left, right;
  // The length of the heading "expected", so that width - 8 below cannot wrap around when the
  // descriptions are shorter.
  std::size_t width = 8;
  for (const Row &row : rows) {
    left.push_back(row.expected < 0 ? "" : Describe(expected[row.expected]));
    right.push_back(row.received < 0 ? "" : Describe(received[row.received]));
    width = std::max(width, left.back().size());
  }
  std::string report = "sequence \"" + name + "\" differs from the expected one:\n";
  // Five blanks stand above the row index, which "%3zu  " makes five characters wide for up to 999
  // rows.
  report += "     " + std::string("expected").append(width - 8, ' ') + " | received\n";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    char index[24];
    std::snprintf(index, sizeof index, "%3zu  ", k);
    report += index + left[k] + std::string(width - left[k].size(), ' ') + " | " + right[k] + rows[k].mark + "\n";
  }
  return ::testing::AssertionFailure() << report;
}

::testing::AssertionResult Matches(const Sequence &sequence, std::span<const Expect> expected) {
  // Kept in a local because the span passed on only points into it.
  std::vector<Received> received = sequence.Messages();
  return Matches(sequence.Name(), received, expected);
}

::testing::AssertionResult Matches(const Sequence &sequence, std::initializer_list<Expect> expected) {
  return Matches(sequence, std::span<const Expect>(expected.begin(), expected.size()));
}

}  // namespace msgseq
