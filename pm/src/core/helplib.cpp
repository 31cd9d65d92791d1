#include "core/helplib.h"

#include "base/regular_file.h"

#include <charconv>
#include <cstdio>
#include <memory>

namespace pm {

namespace {

constexpr std::size_t kMaxLibraryBytes = 1 << 20;

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The word must be followed by a blank or the line's end, so ":h" does not match ":help". rest is
// meaningful only when this returns true.
bool StartsWithWord(std::string_view line, std::string_view word, std::string_view &rest) {
  if (line.substr(0, word.size()) != word) return false;
  rest = line.substr(word.size());
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return false;
  rest = Trim(rest);
  return true;
}

class Parser {
 public:
  explicit Parser(std::vector<HelpLibraryError> *errors) : errors_(errors) {}

  void Line(std::string_view raw, int number) {
    line_ = number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Comes before all other tests, so comments, directives and empty lines inside :pre are kept
    // as text, leading blanks included.
    if (inPre_) {
      if (Trim(raw) == ":endpre") {
        inPre_ = false;
        return;
      }
      if (Block *b = Current()) {
        b->text.append(raw);
        b->text.push_back('\n');
      }
      return;
    }
    std::string_view line = Trim(raw);
    std::string_view rest;
    // An empty line closes the paragraph or list item, whereas a comment line leaves it open and
    // the text after it still joins.
    if (line.empty()) {
      open_ = false;
    } else if (line.front() == '#') {
    } else if (StartsWithWord(line, ":title", rest)) {
      library_.title = std::string(rest);
    } else if (StartsWithWord(line, ":panel", rest)) {
      Panel(rest);
    } else if (StartsWithWord(line, ":h", rest)) {
      Add(HelpBlockKind::Heading, rest);
      open_ = false;
    } else if (StartsWithWord(line, ":li", rest)) {
      Add(HelpBlockKind::ListItem, rest);
    } else if (line == ":pre") {
      Add(HelpBlockKind::Preformatted, "");
      open_ = false;
      // Outside a panel Add has reported the error, and the lines that follow are read as ordinary
      // markup.
      inPre_ = current_ != nullptr;
    } else if (line.front() == ':') {
      Error("unknown directive " + std::string(line.substr(0, line.find(' '))));
    } else if (open_ && Current()) {
      Current()->text += ' ';
      Current()->text.append(line);
    } else {
      Add(HelpBlockKind::Paragraph, line);
    }
  }

  HelpLibrary Finish() {
    if (inPre_) Error("missing :endpre");
    return std::move(library_);
  }

 private:
  using Block = HelpBlock;

  void Error(std::string message) {
    if (errors_) errors_->push_back({line_, std::move(message)});
  }

  Block *Current() { return current_ && !current_->blocks.empty() ? &current_->blocks.back() : nullptr; }

  void Panel(std::string_view rest) {
    std::size_t space = rest.find_first_of(" \t");
    std::string_view idText = rest.substr(0, space);
    unsigned id = 0;
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // The end check refuses trailing characters: "12a" parses as 12 but stops before the "a".
    if (ec != std::errc() || end != idText.data() + idText.size() || id == 0 || id > 0xFFFF) {
      Error("a panel needs an id from 1 to 65535");
      // With no current panel, the text of the refused one is reported by Add instead of landing
      // in the panel before it.
      current_ = nullptr;
      return;
    }
    if (library_.panels.count(static_cast<USHORT>(id))) {
      Error("panel " + std::to_string(id) + " is defined twice");
      current_ = nullptr;
      return;
    }
    // The pointer stays valid as more panels are added, since inserting into a std::map does not
    // move its elements.
    current_ = &library_.panels[static_cast<USHORT>(id)];
    current_->title = space == std::string_view::npos ? "" : std::string(Trim(rest.substr(space)));
    open_ = false;
  }

  void Add(HelpBlockKind kind, std::string_view text) {
    if (!current_) {
      Error("text outside a panel");
      return;
    }
    current_->blocks.push_back({kind, std::string(text)});
    open_ = kind == HelpBlockKind::Paragraph || kind == HelpBlockKind::ListItem;
  }

  std::vector<HelpLibraryError> *errors_;
  HelpLibrary library_;
  HelpPanel *current_ = nullptr;
  bool open_ = false;  // the last block takes further text lines
  bool inPre_ = false;
  int line_ = 0;
};

}  // namespace

HelpLibrary ParseHelpLibrary(std::string_view text, std::vector<HelpLibraryError> *errors) {
  Parser parser(errors);
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    parser.Line(text.substr(0, end), ++number);
    // Text after the last line end is still a line, but a final line end does not start another:
    // "a\nb" and "a\nb\n" both give two.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parser.Finish();
}

std::optional<HelpLibrary> LoadHelpLibrary(const std::string &hostPath) {
  const std::optional<std::string> text = ReadRegularText(hostPath, kMaxLibraryBytes);
  if (!text) return std::nullopt;
  return ParseHelpLibrary(*text);
}

}  // namespace pm
