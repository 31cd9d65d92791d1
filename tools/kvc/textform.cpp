/*
 * Writes the global model back as a text data file: first the settings marked as given, then each
 * page followed by its items. WriteTextForm walks the model and hands each line to LineWriter,
 * which quotes the operands with QuotedOperand and shortens lines that exceed TEXT_LINE_MAX. What
 * the text form cannot hold is changed and noted in the warnings, and writing goes on; the result
 * is false only when a write came up short.
 */
#include "textform.h"

#include "content/globals.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace kvc {

namespace {

// s cut to at most n bytes without splitting a double-byte character.
std::string_view CutTo(std::string_view s, std::size_t n) { return s.substr(0, mc_fitlen(s.data(), s.size(), n)); }

// Borrows the stream and the list of warnings, which must both outlive it. A failed write is
// remembered in ok_ and does not stop the lines after it.
class LineWriter {
 public:
  LineWriter(std::FILE *out, std::vector<std::string> *warnings) : out_(out), warnings_(warnings) {}

  // A keyword line with quoted operands, the operands cut (longest first)
  // until the line fits what the reader takes as one line.
  void Line(const std::string &lead, std::vector<std::string_view> operands, const std::string &where) {
    std::vector<std::string> texts;
    for (std::string_view s : operands) {
      bool exact = true;
      texts.push_back(QuotedOperand(s, &exact));
      if (!exact) Warn(where + ": " + Describe(s) + " cannot be written exactly in the text form");
    }
    // Measures the line without its line feed: "PAGE" with operands of 5 and 0 bytes gives 4 + 8 +
    // 3 = 15.
    auto length = [&] {
      std::size_t n = lead.size();
      for (const std::string &t : texts) n += 3 + t.size();  // blank and two quotes
      return n;
    };
    if (length() > TEXT_LINE_MAX) {
      Warn(where + ": the line is too long for the text form; strings are cut");
      // Each pass shortens the longest operand by the excess: 10 bytes too many turn one of 200
      // into 190 at most. If it is shorter than the excess it becomes empty, and the next pass
      // takes the next longest.
      while (length() > TEXT_LINE_MAX) {
        auto longest =
            std::max_element(texts.begin(), texts.end(),
                             [](const std::string &x, const std::string &y) { return x.size() < y.size(); });
        // With all operands empty nothing is left to cut, and without this exit the loop would not
        // end.
        if (longest->empty()) break;
        std::size_t excess = length() - TEXT_LINE_MAX;
        // The sizes are unsigned, so the comparison keeps the subtraction from wrapping around.
        std::size_t keep = longest->size() > excess ? longest->size() - excess : 0;
        bool exact = true;
        *longest = QuotedOperand(CutTo(*longest, keep), &exact);
      }
    }
    std::string line = lead;
    for (const std::string &t : texts) line += " \"" + t + "\"";
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) ok_ = false;
  }

  void Plain(const std::string &line) {
    std::string l = line + '\n';
    if (std::fwrite(l.data(), 1, l.size(), out_) != l.size()) ok_ = false;
  }

  bool Ok() const { return ok_; }

 private:
  void Warn(const std::string &s) { warnings_->push_back(s); }

  static std::string Describe(std::string_view s) {
    std::string out = "the string \"";
    // Control characters become blanks to keep the warning on one line. The cast matters where
    // char is signed, as bytes from 0x80 up would otherwise count as less than 0x20.
    for (char c : CutTo(s, 40)) out += (static_cast<UCHAR>(c) < 0x20) ? ' ' : c;
    return out + (s.size() > 40 ? "...\"" : "\"");
  }

  std::FILE *out_;
  std::vector<std::string> *warnings_;
  bool ok_ = true;
};

}  // namespace

// Quotes inside an operand are kept unless a blank follows them: say "hi" now becomes say "hi now,
// and exact turns false.
std::string QuotedOperand(std::string_view s, bool *exact) {
  std::string out;
  out.reserve(s.size());
  *exact = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Both bytes of a double-byte character are copied together, so the second is not mistaken for
    // a quote, blank or line feed of its own.
    if (IsDbcsLeadByte(static_cast<UCHAR>(c)) && i + 1 < s.size()) {
      out += c;
      out += s[++i];
      continue;
    }
    // This comes before the test for a blank, so a line feed follows the same rules as a blank.
    if (c == '\n') {
      c = ' ';
      *exact = false;
    }
    if (c == ' ') {
      // Quotes standing right before a blank would end the operand there.
      while (!out.empty() && out.back() == '"') {
        out.pop_back();
        *exact = false;
      }
      // Runs of blanks shrink to one. The test has to follow the removal of quotes, which can
      // bring an earlier blank to the end: a " b becomes a b with a single blank.
      if (!out.empty() && out.back() == ' ') {
        *exact = false;
        continue;
      }
    }
    out += c;
  }
  return out;
}

bool WriteTextForm(std::FILE *out, std::vector<std::string> *warnings) {
  LineWriter w(out, warnings);
  const ULONG given = SettingsGiven;
  // Only settings whose bit is set are written, so a default does not turn into an explicit
  // setting in the output.
  if ((given & SETTING_TITLE) != 0 && WindowData.WindowTitle != nullptr)
    w.Line("TITLE =", {WindowData.WindowTitle}, "title");
  if ((given & SETTING_FONT) != 0) w.Line("FONT =", {WindowData.FontNameSize}, "FONT");
  if ((given & SETTING_FONT_SMALL) != 0) w.Line("FONTSMALL =", {WindowData.FontNameSmall}, "FONTSMALL");
  if ((given & SETTING_FONT_LARGE) != 0) w.Line("FONTLARGE =", {WindowData.FontNameLarge}, "FONTLARGE");
  if ((given & SETTING_TEXTONLY) != 0) w.Plain("LISTBOX TEXTONLY");
  struct {
    const char *keyword;
    LONG value;
    ULONG setting;
  } const sizes[] = {
      {"HEIGHT", WindowData.Height, SETTING_HEIGHT},  {"WIDTH", WindowData.Width, SETTING_WIDTH},
      {"MAXHEIGHT", WindowData.MaxCy, SETTING_MAX_HEIGHT}, {"MAXWIDTH", WindowData.MaxCx, SETTING_MAX_WIDTH},
      {"MINHEIGHT", WindowData.MinCy, SETTING_MIN_HEIGHT}, {"MINWIDTH", WindowData.MinCx, SETTING_MIN_WIDTH},
  };
  for (const auto &s : sizes)
    if ((given & s.setting) != 0) w.Plain(std::string(s.keyword) + " = " + std::to_string(s.value));

  int pageNumber = 0;
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next) {
    // Numbers for the warnings count from 1, and entries start again on each page, as in "page 2,
    // entry 3".
    std::string where = "page " + std::to_string(++pageNumber);
    w.Plain("");
    w.Line("PAGE", {p->title, p->desc, p->help, p->button}, where);
    int itemNumber = 0;
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next)
      w.Line("ITEM", {i->exec, i->parms, i->icon, i->desc, i->workdir},
             where + ", entry " + std::to_string(++itemNumber));
  }
  return w.Ok();
}

}  // namespace kvc
