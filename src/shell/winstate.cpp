#include "shell/winstate.h"

#include "content/userfiles.h"

#include <cerrno>
#include <charconv>
#include <sstream>
#include <string_view>

namespace {

// A state file is small; anything much larger is no state file of ours.
constexpr std::size_t MAX_STATE_FILE = 1 << 20;
// Enough for any notebook's pages; more lines are not kept.
constexpr std::size_t MAX_ENTRY_LINES = 4096;
// Window sides beyond this are no window's.
constexpr LONG MAX_SIDE = 1 << 20;

constexpr std::string_view HEADER = "[Notebook]";

// Reads whole numbers separated by single blanks from the front of text;
// what follows the last one (after its blank) is left in *rest.
bool Numbers(std::string_view text, std::initializer_list<LONG *> values, std::string_view *rest = nullptr) {
  const char *p = text.data();
  const char *end = text.data() + text.size();
  std::size_t n = 0;
  for (LONG *value : values) {
    if (n++ > 0) {
      if (p == end || *p != ' ') return false;
      ++p;
    }
    auto [next, ec] = std::from_chars(p, end, *value);
    if (ec != std::errc() || *value < -MAX_SIDE || *value > MAX_SIDE) return false;
    p = next;
  }
  if (rest == nullptr) return p == end;
  if (p != end && *p != ' ') return false;
  *rest = p == end ? std::string_view() : std::string_view(p + 1, static_cast<std::size_t>(end - p - 1));
  return true;
}

// One line of a notebook's section; false when it is broken.
bool ReadLine(NOTEBOOKSTATE &nb, std::string_view key, std::string_view value) {
  if (key == "File") {
    auto name = OneLineUnescaped(value);
    if (!name || name->empty()) return false;
    nb.files.push_back(std::move(*name));
    return true;
  }
  if (key == "Frame") {
    LONG x, y, cx, cy;
    if (!Numbers(value, {&x, &y, &cx, &cy}) || cx <= 0 || cy <= 0) return false;
    nb.frame = RECTL{x, y, x + cx, y + cy};
    return true;
  }
  if (key == "Position" || key == "Maximized") {
    if (value != "0" && value != "1") return false;
    (key == "Position" ? nb.fPosition : nb.fMaximized) = value == "1";
    return true;
  }
  if (key == "Screen") return Numbers(value, {&nb.screen.cx, &nb.screen.cy}) && nb.screen.cx > 0 && nb.screen.cy > 0;
  if (key == "Percent") return Numbers(value, {&nb.widthPercent, &nb.heightPercent});
  if (key == "Page") {
    std::string_view tab;
    if (!Numbers(value, {&nb.page}, &tab) || nb.page < 0) return false;
    auto text = OneLineUnescaped(tab);
    if (!text) return false;
    nb.tab = std::move(*text);
    return true;
  }
  if (key == "Entry") {
    ENTRYSTATE entry;
    std::string_view desc;
    if (!Numbers(value, {&entry.page, &entry.entry}, &desc) || entry.page < 0 || entry.entry < 0) return false;
    auto text = OneLineUnescaped(desc);
    if (!text) return false;
    entry.desc = std::move(*text);
    if (nb.entries.size() < MAX_ENTRY_LINES) nb.entries.push_back(std::move(entry));
    return true;
  }
  return true;  // a key of a later version
}

}  // namespace

std::vector<NOTEBOOKSTATE> ParseStateFile(const std::string &text) {
  std::vector<NOTEBOOKSTATE> notebooks;
  NOTEBOOKSTATE current;
  bool inSection = false;
  bool broken = false;
  auto finish = [&] {
    if (inSection && !broken && !current.files.empty() && current.frame.xRight > current.frame.xLeft &&
        notebooks.size() < MAX_KEPT_NOTEBOOKS)
      notebooks.push_back(std::move(current));
    current = NOTEBOOKSTATE{};
    inSection = false;
    broken = false;
  };
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line == HEADER) {
      finish();
      inSection = true;
      continue;
    }
    if (!inSection || broken) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos ||
        !ReadLine(current, std::string_view(line).substr(0, eq), std::string_view(line).substr(eq + 1)))
      broken = true;
  }
  finish();
  return notebooks;
}

std::string FormatStateFile(const std::vector<NOTEBOOKSTATE> &notebooks) {
  std::string out = "# How each notebook was left; kliv writes this file when a notebook closes.\n";
  for (const NOTEBOOKSTATE &nb : notebooks) {
    out += "\n";
    out += HEADER;
    out += "\n";
    for (const std::string &file : nb.files) out += "File=" + OneLineEscaped(file) + "\n";
    out += "Frame=" + std::to_string(nb.frame.xLeft) + " " + std::to_string(nb.frame.yBottom) + " " +
           std::to_string(nb.frame.xRight - nb.frame.xLeft) + " " + std::to_string(nb.frame.yTop - nb.frame.yBottom) +
           "\n";
    out += std::string("Position=") + (nb.fPosition ? "1" : "0") + "\n";
    out += std::string("Maximized=") + (nb.fMaximized ? "1" : "0") + "\n";
    out += "Screen=" + std::to_string(nb.screen.cx) + " " + std::to_string(nb.screen.cy) + "\n";
    out += "Percent=" + std::to_string(nb.widthPercent) + " " + std::to_string(nb.heightPercent) + "\n";
    out += "Page=" + std::to_string(nb.page) + " " + OneLineEscaped(nb.tab) + "\n";
    for (std::size_t i = 0; i < nb.entries.size() && i < MAX_ENTRY_LINES; ++i) {
      const ENTRYSTATE &e = nb.entries[i];
      out += "Entry=" + std::to_string(e.page) + " " + std::to_string(e.entry) + " " + OneLineEscaped(e.desc) + "\n";
    }
  }
  return out;
}

std::string StateFilePath() {
  const std::string folder = UserFolderPath(UserFolder::State);
  return folder.empty() ? std::string() : folder + "/state.ini";
}

std::optional<NOTEBOOKSTATE> LoadNotebookState(const std::vector<std::string> &files) {
  const std::string path = StateFilePath();
  if (path.empty() || files.empty()) return std::nullopt;
  const std::optional<std::string> text = ReadFileCapped(path, MAX_STATE_FILE);
  if (!text) return std::nullopt;
  for (NOTEBOOKSTATE &nb : ParseStateFile(*text))
    if (nb.files == files) return std::move(nb);
  return std::nullopt;
}

BOOL StoreNotebookState(const NOTEBOOKSTATE &state) {
  const std::string path = StateFilePath();
  if (path.empty() || state.files.empty()) return FALSE;
  std::vector<NOTEBOOKSTATE> notebooks{state};
  if (const std::optional<std::string> text = ReadFileCapped(path, MAX_STATE_FILE)) {
    for (NOTEBOOKSTATE &nb : ParseStateFile(*text))
      if (nb.files != state.files && notebooks.size() < MAX_KEPT_NOTEBOOKS) notebooks.push_back(std::move(nb));
  }
  return WriteFileAtomically(path, FormatStateFile(notebooks)) ? TRUE : FALSE;
}
