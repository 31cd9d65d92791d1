#include "find/rank.h"

#include <algorithm>
#include <limits>

namespace {

// The scores of a scattered match, as fuzzy finders weigh them.
constexpr int kMatch = 16;
constexpr int kGapStart = -3;
constexpr int kGapExtend = -1;
constexpr int kBoundaryWhite = 10;  // after a blank or at the start
constexpr int kBoundaryDelimiter = 9;
constexpr int kBoundary = 8;  // after a sign; a sign itself
constexpr int kCamel = 7;     // a capital after a small letter, a digit after a letter
constexpr int kConsecutive = -(kGapStart + kGapExtend);
constexpr int kFirstCharMultiplier = 2;
constexpr int kNone = std::numeric_limits<int>::min() / 2;

int Bonus(CharKind prev, CharKind cur) {
  if (IsWordChar(cur)) {
    switch (prev) {
      case CharKind::Space: return kBoundaryWhite;
      case CharKind::Delimiter: return kBoundaryDelimiter;
      case CharKind::Symbol: return kBoundary;
      default: break;
    }
    if (prev == CharKind::Lower && cur == CharKind::Upper) return kCamel;
    if (prev != CharKind::Digit && cur == CharKind::Digit) return kCamel;
    return 0;
  }
  return cur == CharKind::Space ? kBoundaryWhite : kBoundary;
}

// A word begins at i: the start, after a blank or sign, or at a capital after a small letter.
bool WordStartsAt(const std::vector<FindChar> &t, std::size_t i) {
  if (i == 0) return true;
  const CharKind prev = t[i - 1].kind, cur = t[i].kind;
  if (!IsWordChar(prev)) return true;
  if (prev == CharKind::Lower && cur == CharKind::Upper) return true;
  return (prev == CharKind::Digit) != (cur == CharKind::Digit) && prev != CharKind::Letter && cur != CharKind::Letter;
}

bool WordEndsAt(const std::vector<FindChar> &t, std::size_t end) {
  return end == t.size() || !IsWordChar(t[end].kind) || !IsWordChar(t[end - 1].kind) || WordStartsAt(t, end);
}

bool SameKeys(const FindChar *a, const FindChar *b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (a[i].key != b[i].key) return false;
  return true;
}

// The best of the first three tiers at which q stands in t, if any.
bool FindWhole(const std::vector<FindChar> &t, const std::vector<FindChar> &q, bool description, FindTier &tier) {
  bool found = false;
  if (q.size() > t.size()) return false;
  for (std::size_t s = 0; s + q.size() <= t.size(); ++s) {
    if (t[s].key != q[0].key || !SameKeys(&t[s], q.data(), q.size())) continue;
    const bool start = WordStartsAt(t, s);
    if (start && WordEndsAt(t, s + q.size())) {
      tier = FindTier::WholeWord;
      return true;
    }
    if (s == 0 && description) {
      tier = FindTier::DescriptionStart;
      found = true;
    } else if (start && !found) {
      tier = FindTier::WordStart;
      found = true;
    }
  }
  return found;
}

// The characters of q (without blanks) in t in order; the best score of
// such a match, or kNone.
class Scatter {
 public:
  int Score(const std::vector<FindChar> &t, const std::vector<FindChar> &q) {
    const std::size_t n = t.size(), m = q.size();
    if (m == 0 || m > n) return kNone;
    // The match can begin no sooner than q's first character and end no later than its last.
    std::size_t first = 0;
    while (first < n && t[first].key != q[0].key) ++first;
    std::size_t i = 0, j = first;
    for (; j < n && i < m; ++j)
      if (t[j].key == q[i].key) ++i;
    if (i < m) return kNone;
    std::size_t last = n;
    while (t[last - 1].key != q[m - 1].key) --last;

    const std::size_t width = last - first;
    bonus_.resize(width);
    for (std::size_t k = 0; k < width; ++k)
      bonus_[k] = Bonus(first + k == 0 ? CharKind::Space : t[first + k - 1].kind, t[first + k].kind);
    // row_[k]: the best score with the current character of q at first + k;
    // chunk_[k]: the bonus of the run of consecutive matches it ends.
    row_.assign(width, kNone);
    chunk_.assign(width, 0);
    for (std::size_t k = 0; k < width; ++k)
      if (t[first + k].key == q[0].key) {
        row_[k] = kMatch + bonus_[k] * kFirstCharMultiplier;
        chunk_[k] = bonus_[k];
      }
    for (std::size_t qi = 1; qi < m; ++qi) {
      next_.assign(width, kNone);
      nextChunk_.assign(width, 0);
      int gapped = kNone;  // the best earlier score, less the gap to here
      for (std::size_t k = 1; k < width; ++k) {
        if (k >= 2 && row_[k - 2] > kNone) gapped = std::max(gapped, row_[k - 2] + kGapStart);
        if (t[first + k].key == q[qi].key) {
          int best = kNone, bestChunk = 0;
          if (row_[k - 1] > kNone) {
            const int b = std::max({bonus_[k], chunk_[k - 1], kConsecutive});
            best = row_[k - 1] + kMatch + b;
            bestChunk = std::max(chunk_[k - 1], bonus_[k]);
          }
          if (gapped > kNone && gapped + kMatch + bonus_[k] > best) {
            best = gapped + kMatch + bonus_[k];
            bestChunk = bonus_[k];
          }
          next_[k] = best;
          nextChunk_[k] = bestChunk;
        }
        if (gapped > kNone) gapped += kGapExtend;
      }
      row_.swap(next_);
      chunk_.swap(nextChunk_);
    }
    return *std::max_element(row_.begin(), row_.end());
  }

 private:
  std::vector<int> bonus_, row_, next_, chunk_, nextChunk_;
};

std::uint64_t Frecency(const LaunchStat &s, std::int64_t now) {
  if (s.count == 0) return 0;
  const std::int64_t days = std::max<std::int64_t>(0, now - s.last) / 86400;
  const std::uint64_t weight = days <= 4 ? 100 : days <= 14 ? 70 : days <= 31 ? 50 : days <= 90 ? 30 : 10;
  return std::uint64_t(s.count) * weight;
}

}  // namespace

std::vector<FindMatch> RankEntries(std::string_view text, std::span<const FindEntry> entries, std::int64_t now,
                                   const FindFold &fold) {
  std::vector<FindChar> query, letters, field;
  fold.Fold(text, query);
  while (!query.empty() && query.back().kind == CharKind::Space) query.pop_back();
  const auto lead = std::find_if(query.begin(), query.end(), [](const FindChar &c) { return c.kind != CharKind::Space; });
  query.erase(query.begin(), lead);
  std::vector<FindMatch> matches;
  if (query.empty()) return matches;
  for (const FindChar &c : query)
    if (c.kind != CharKind::Space) letters.push_back(c);

  Scatter scatter;
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const FindEntry &entry = entries[e];
    const std::string_view fields[] = {entry.description, entry.program, entry.tab};
    FindMatch best{std::uint32_t(e), FindTier::Scattered, kNone};
    for (std::size_t f = 0; f < 3; ++f) {
      fold.Fold(fields[f], field);
      const int scattered = scatter.Score(field, letters);
      if (scattered == kNone) continue;
      FindTier tier{};
      if (FindWhole(field, query, f == 0, tier)) {
        // Earlier fields count more: 3 for the description down to 1 for the tab.
        const int score = int(3 - f);
        if (tier < best.tier || (tier == best.tier && score > best.score)) best = {std::uint32_t(e), tier, score};
      } else if (best.tier == FindTier::Scattered && scattered > best.score) {
        best.score = scattered;
      }
    }
    if (best.score != kNone) matches.push_back(best);
  }
  std::vector<std::uint64_t> used(entries.size());
  for (const FindMatch &m : matches) used[m.entry] = Frecency(entries[m.entry].started, now);
  std::sort(matches.begin(), matches.end(), [&](const FindMatch &a, const FindMatch &b) {
    if (a.tier != b.tier) return a.tier < b.tier;
    if (a.score != b.score) return a.score > b.score;
    if (used[a.entry] != used[b.entry]) return used[a.entry] > used[b.entry];
    const std::int64_t la = entries[a.entry].started.last, lb = entries[b.entry].started.last;
    if (la != lb) return la > lb;
    return a.entry < b.entry;
  });
  return matches;
}
