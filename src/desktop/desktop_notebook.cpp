#include "desktop/desktop_notebook.h"

#include "desktop/exec_line.h"
#include "desktop/notebook_texts.h"

#include <pm/win.h>

#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

namespace desktop {

namespace {

// The main categories in page order, then the page of everything else.
struct PageText {
  const char *category;  // null: the last page
  const char *caption, *status, *tab;
};
// The English texts; the message catalogue has their translations.
constexpr PageText kEnglish[] = {
    {"AudioVideo", "Sound & Video", "Players and editors of sound and video", "Media"},
    {"Development", "Development", "Tools for writing programs", "Develop"},
    {"Education", "Education", "Programs for learning and teaching", "Learn"},
    {"Game", "Games", "Games to play", "Games"},
    {"Graphics", "Graphics", "Viewers and editors of pictures", "Graphics"},
    {"Network", "Internet", "Browsers, mail and chat", "Internet"},
    {"Office", "Office", "Documents, spreadsheets and presentations", "Office"},
    {"Science", "Science", "Programs for science and mathematics", "Science"},
    {"Settings", "Settings", "Preferences of the desktop and the system", "Settings"},
    {"System", "System", "Programs that look after the system", "System"},
    {"Utility", "Accessories", "Small helpers for every day", "Tools"},
    {nullptr, "Other", "Programs in no other group", "Other"},
};
constexpr std::size_t kPages = std::size(kEnglish);
constexpr const char *kTitle = "Programs";
constexpr const char *kInstructions = "Double-click a program to start it";
// Room for a dozen tabs and for descriptions of a line or two, as the bundled
// notebook has.
constexpr const char *kWindowSize = "WIDTH = 60\nHEIGHT = 65\n";
// The text form cuts lines at this length.
constexpr std::size_t kMaxLine = 1023;

std::size_t PageOf(const Application &app) {
  for (const std::string &category : app.categories)
    for (std::size_t i = 0; i + 1 < kPages; ++i)
      if (category == kEnglish[i].category) return i;
  return kPages - 1;
}

// Free text for a description or caption, made safe for a quoted string: a
// double quote becomes a single one, line ends and runs of blanks one blank.
std::string PlainText(const std::string &s) {
  std::string out;
  for (char c : s) {
    if (c == '"') c = '\'';
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string Quoted(const std::string &s) { return TextFormString(PlainText(s)).value_or("\"\""); }

// Collation of the locale asked for, else of the environment.
class Collator {
 public:
  explicit Collator(const std::string &lang) {
    for (std::string name : {lang + ".UTF-8", lang + ".utf8", lang}) {
      if (lang.empty()) break;
      locale_ = ::newlocale(LC_COLLATE_MASK, name.c_str(), nullptr);
      if (locale_ != nullptr) return;
    }
    locale_ = ::newlocale(LC_COLLATE_MASK, "", nullptr);
    if (locale_ == nullptr) locale_ = ::newlocale(LC_COLLATE_MASK, "C", nullptr);
  }
  ~Collator() {
    if (locale_ != nullptr) ::freelocale(locale_);
  }
  Collator(const Collator &) = delete;
  Collator &operator=(const Collator &) = delete;
  bool Less(const std::string &a, const std::string &b) const {
    const int order = locale_ != nullptr ? ::strcoll_l(a.c_str(), b.c_str(), locale_) : std::strcmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
  }

 private:
  locale_t locale_ = nullptr;
};

struct Entry {
  std::string name;
  std::string line;
};

class IconChooser {
 public:
  IconChooser(IconThemePlaces places, std::function<std::string(const std::string &)> make)
      : lookup_(std::move(places)), make_(std::move(make)), size_(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)) {
    if (size_ <= 0) size_ = 32;
  }

  // The file for an Icon key: an absolute file as it stands, else the theme's
  // icon (an extension dropped), made into another file where the caller asks.
  std::string FileFor(const std::string &icon) {
    auto done = chosen_.find(icon);
    if (done != chosen_.end()) return done->second;
    std::string file;
    std::error_code ec;
    if (!icon.empty() && icon[0] == '/') {
      if (std::filesystem::is_regular_file(icon, ec)) file = icon;
    } else if (!icon.empty() && icon.find('/') == std::string::npos) {
      std::string name = icon;
      for (const char *ext : {".png", ".svg", ".xpm"})
        if (name.size() > 4 && name.ends_with(ext)) name.resize(name.size() - 4);
      file = lookup_.Find(name, size_);
    }
    if (!file.empty() && make_) file = make_(file);
    chosen_.emplace(icon, file);
    return file;
  }

 private:
  IconThemeLookup lookup_;
  std::function<std::string(const std::string &)> make_;
  LONG size_;
  std::map<std::string, std::string> chosen_;
};

std::optional<std::string> ItemLine(const Application &app, IconChooser &icons, std::string *error) {
  std::vector<std::string> argv = app.argv;
  if (app.terminal) argv.insert(argv.begin(), {"x-terminal-emulator", "-e"});
  auto launch = CarryArguments(argv, error);
  if (!launch) return std::nullopt;
  std::string workdir;
  if (!app.workdir.empty()) {
    auto quoted = TextFormString(app.workdir);
    if (!quoted || app.workdir[0] == ' ' || app.workdir.find('\\') != std::string::npos) {
      *error = "the data file cannot hold its working directory unchanged";
      return std::nullopt;
    }
    workdir = " " + *quoted;
  }
  const std::string iconFile = icons.FileFor(app.icon);
  const std::string icon = TextFormString(iconFile).value_or("\"\"");
  const std::string head = "ITEM " + *TextFormString(launch->exec) + " " + *TextFormString(launch->parms) + " " + icon + " ";
  std::string line = head + Quoted(app.comment.empty() ? app.name : app.name + ": " + app.comment) + workdir;
  if (line.size() > kMaxLine) line = head + Quoted(app.name) + workdir;
  if (line.size() > kMaxLine) {
    *error = "the entry is too long for a line of the data file";
    return std::nullopt;
  }
  return line;
}

}  // namespace

Notebook MakeNotebook(const NotebookOptions &options) {
  Notebook book;
  const DesktopScan scan = ScanApplications(options.scan);
  book.files = scan.files;
  book.leftOut = scan.problems;
  book.unreadFolders = scan.unreadFolders;
  IconChooser icons(options.icons, options.iconFile);
  std::vector<Entry> pages[kPages];
  for (const Application &app : scan.applications) {
    std::string error;
    auto line = ItemLine(app, icons, &error);
    if (!line) {
      book.leftOut.push_back(app.path + ": " + error);
      continue;
    }
    pages[PageOf(app)].push_back(Entry{app.name, *line});
  }

  const NotebookTexts texts(options.scan.locale);
  const std::string instructions = texts.Text("instructions", kInstructions);
  Collator collator(options.collation);
  book.text = "# Written by kvc import from the desktop entries of " + PlainText(options.origin) + "\nTITLE = " +
              Quoted(texts.Text("title", kTitle)) + "\n" + kWindowSize;
  for (std::size_t p = 0; p < kPages; ++p) {
    if (pages[p].empty()) continue;
    std::stable_sort(pages[p].begin(), pages[p].end(),
                     [&](const Entry &a, const Entry &b) { return collator.Less(a.name, b.name); });
    const PageText &page = kEnglish[p];
    book.text += "PAGE " + Quoted(texts.Text("caption", page.caption)) + " " + Quoted(instructions) + " " +
                 Quoted(texts.Text("status", page.status)) + " " + Quoted(texts.Text("tab", page.tab)) + "\n";
    for (const Entry &e : pages[p]) book.text += e.line + "\n";
    book.entries += pages[p].size();
    ++book.pages;
  }
  return book;
}

NotebookOptions DesktopOptions() {
  NotebookOptions options;
  options.scan.dataDirs = EnvironmentDataDirs();
  options.scan.locale = EnvironmentMessageLocale();
  if (const char *desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
    std::stringstream in(desktops);
    for (std::string d; std::getline(in, d, ':');)
      if (!d.empty()) options.scan.currentDesktops.push_back(d);
  }
  options.icons = HostIconThemePlaces();
  options.icons.theme = DesktopIconThemeName();
  options.origin = "the desktop";
  return options;
}

}  // namespace desktop
