// kvc import -o OUT [--lang LL_CC] [--data-dirs DIR:DIR...] [--icon-theme NAME] [--icons DIR] [--kv]
// Writes a notebook of the desktop's application entries: one page per main
// menu category, one entry per application, with the icon of its theme.
#include "commands.h"
#include "compile.h"
#include "desktop_scan.h"
#include "exec_line.h"
#include "icon_png.h"
#include "outfile.h"

#include "content/icontheme.h"
#include "content/userfiles.h"

#include <pm/win.h>

#include <locale.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

namespace kvc {

namespace {

// The main categories in page order, then the page of everything else.
struct PageText {
  const char *category;  // null: the last page
  const char *caption, *status, *tab;
};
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
constexpr PageText kGerman[] = {
    {"AudioVideo", "Multimedia", "Wiedergabe und Bearbeitung von Ton und Video", "Medien"},
    {"Development", "Entwicklung", "Werkzeuge zum Programmieren", "Entw."},
    {"Education", "Bildung", "Programme zum Lernen und Lehren", "Bildung"},
    {"Game", "Spiele", "Spiele", "Spiele"},
    {"Graphics", "Grafik", "Betrachter und Editoren für Bilder", "Grafik"},
    {"Network", "Internet", "Browser, E-Mail und Chat", "Internet"},
    {"Office", "Büro", "Texte, Tabellen und Präsentationen", "Büro"},
    {"Science", "Wissenschaft", "Programme für Wissenschaft und Mathematik", "Wissen"},
    {"Settings", "Einstellungen", "Einstellungen der Arbeitsfläche und des Systems", "Einst."},
    {"System", "System", "Programme zur Pflege des Systems", "System"},
    {"Utility", "Zubehör", "Kleine Helfer für jeden Tag", "Zubehör"},
    {nullptr, "Sonstiges", "Programme ohne andere Gruppe", "Sonst."},
};
constexpr std::size_t kPages = std::size(kEnglish);
constexpr const char *kInstructionsEnglish = "Double-click a program to start it";
constexpr const char *kInstructionsGerman = "Doppelklick startet das Programm";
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
  IconChooser(IconThemePlaces places, const std::string &pngDir)
      : lookup_(std::move(places)), pngDir_(pngDir), size_(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)) {
    if (size_ <= 0) size_ = 32;
  }

  // The file for an Icon key: an absolute file as it stands, else the theme's
  // icon (an extension dropped), rasterised into the PNG folder when there is one.
  std::string FileFor(const std::string &icon) {
    auto done = chosen_.find(icon);
    if (done != chosen_.end()) return done->second;
    std::string file;
    std::error_code ec;
    // A NUL byte would cut the name short and so name another file.
    if (icon.find('\0') != std::string::npos) {
    } else if (!icon.empty() && icon[0] == '/') {
      if (std::filesystem::is_regular_file(icon, ec)) file = icon;
    } else if (!icon.empty() && icon.find('/') == std::string::npos) {
      std::string name = icon;
      for (const char *ext : {".png", ".svg", ".xpm"})
        if (name.size() > 4 && name.ends_with(ext)) name.resize(name.size() - 4);
      file = lookup_.Find(name, size_);
    }
    if (!file.empty() && !pngDir_.empty()) file = Rasterised(file);
    chosen_.emplace(icon, file);
    return file;
  }

 private:
  std::string Rasterised(const std::string &file) {
    std::string base = std::filesystem::path(file).stem().string();
    std::string png = pngDir_ + "/" + base + ".png";
    // Two icons of one base name from different folders keep apart.
    for (int n = 2; used_.count(png) != 0; ++n) png = pngDir_ + "/" + base + "-" + std::to_string(n) + ".png";
    std::string error;
    if (!WriteIconAsPng(file, size_, png, &error)) {
      std::fprintf(stderr, "kvc: import: icon %s: %s; the entry gets the default icon\n", file.c_str(), error.c_str());
      return {};
    }
    used_.insert(png);
    return png;
  }

  IconThemeLookup lookup_;
  std::string pngDir_;
  LONG size_;
  std::map<std::string, std::string> chosen_;
  std::set<std::string> used_;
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

std::string TempNameBeside(const std::string &output) {
  return output + ".import" + std::to_string(::getpid()) + ".dat";
}

int RunImport(const Arguments &args) {
  DesktopScanOptions options;
  if (args.Has("data-dirs")) {
    std::stringstream in(args.Value("data-dirs"));
    for (std::string dir; std::getline(in, dir, ':');)
      if (!dir.empty()) options.dataDirs.push_back(dir);
    if (options.dataDirs.empty()) return args.Refuse("--data-dirs names no folder");
  } else {
    options.dataDirs = EnvironmentDataDirs();
  }
  const std::string lang = args.Value("lang");
  options.locale = args.Has("lang") ? ParseMessageLocale(lang) : EnvironmentMessageLocale();
  if (const char *desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
    std::stringstream in(desktops);
    for (std::string d; std::getline(in, d, ':');)
      if (!d.empty()) options.currentDesktops.push_back(d);
  }
  const std::string theme = args.Has("icon-theme") ? args.Value("icon-theme") : DesktopIconThemeName();
  IconThemePlaces places = args.Has("data-dirs") ? IconThemePlacesUnder(options.dataDirs, theme) : HostIconThemePlaces();
  places.theme = theme;
  std::string pngDir;
  if (args.Has("icons")) {
    std::error_code ec;
    MakeFolders(args.Value("icons"));
    pngDir = std::filesystem::absolute(args.Value("icons"), ec).lexically_normal().string();
    if (!pngDir.empty() && pngDir.back() == '/') pngDir.pop_back();
    if (ec || !std::filesystem::is_directory(pngDir)) {
      std::fprintf(stderr, "kvc: cannot make the icon folder %s\n", args.Value("icons").c_str());
      return 1;
    }
    if (TextFormString(pngDir + "/x.png") == std::nullopt) {
      std::fprintf(stderr, "kvc: the data file cannot name icons in %s\n", pngDir.c_str());
      return 1;
    }
  }

  const DesktopScan scan = ScanApplications(options);
  for (const std::string &f : scan.unreadFolders)
    std::fprintf(stderr, "kvc: import: cannot read the folder %s; its entries are left out\n", f.c_str());
  for (const std::string &p : scan.problems) std::fprintf(stderr, "kvc: import: %s; left out\n", p.c_str());
  IconChooser icons(std::move(places), pngDir);
  std::vector<Entry> pages[kPages];
  std::size_t leftOut = scan.problems.size();
  for (const Application &app : scan.applications) {
    std::string error;
    auto line = ItemLine(app, icons, &error);
    if (!line) {
      std::fprintf(stderr, "kvc: import: %s: %s; left out\n", app.path.c_str(), error.c_str());
      ++leftOut;
      continue;
    }
    pages[PageOf(app)].push_back(Entry{app.name, *line});
  }

  const bool german = options.locale.lang == "de";
  const PageText *texts = german ? kGerman : kEnglish;
  const std::string instructions = german ? kInstructionsGerman : kInstructionsEnglish;
  Collator collator(args.Has("lang") ? lang : std::string());
  std::string text = "# Written by kvc import from the desktop entries of " + PlainText(args.Has("data-dirs") ? args.Value("data-dirs") : "the desktop") +
                     "\nTITLE = \"" + std::string(german ? "Programme" : "Programs") + "\"\n" + kWindowSize;
  std::size_t entries = 0, pageCount = 0;
  for (std::size_t p = 0; p < kPages; ++p) {
    if (pages[p].empty()) continue;
    std::stable_sort(pages[p].begin(), pages[p].end(),
                     [&](const Entry &a, const Entry &b) { return collator.Less(a.name, b.name); });
    text += "PAGE " + Quoted(texts[p].caption) + " " + Quoted(instructions) + " " + Quoted(texts[p].status) + " " +
            Quoted(texts[p].tab) + "\n";
    for (const Entry &e : pages[p]) text += e.line + "\n";
    entries += pages[p].size();
    ++pageCount;
  }
  if (entries == 0) {
    std::fprintf(stderr, "kvc: import: no application entries in %s\n",
                 args.Has("data-dirs") ? args.Value("data-dirs").c_str() : "the data folders");
    return 1;
  }

  const std::string output = args.Value("output");
  const bool binary = args.Has("kv");
  const std::string textFile = binary ? TempNameBeside(output) : output;
  // The first import into a fresh account names a folder nobody has made yet.
  if (const std::size_t slash = output.rfind('/'); slash != std::string::npos && slash > 0 &&
                                                   !MakeFolders(output.substr(0, slash))) {
    std::fprintf(stderr, "kvc: cannot make the folder of %s: %s\n", output.c_str(), std::strerror(errno));
    return 1;
  }
  {
    OutputFile out(textFile);
    if (!out.Open() || std::fwrite(text.data(), 1, text.size(), out.Stream()) != text.size() || !out.Commit()) {
      std::fprintf(stderr, "kvc: cannot write %s: %s\n", textFile.c_str(),
                   out.Error().empty() ? "write failed" : out.Error().c_str());
      return 1;
    }
  }
  if (binary) {
    const int status = CompileFiles({textFile}, std::string(), output);
    ::unlink(textFile.c_str());
    if (status != 0) return status;
  }
  std::string unread;
  if (const std::size_t n = scan.unreadFolders.size(); n != 0)
    unread = "; " + std::to_string(n) + (n == 1 ? " folder" : " folders") + " not read";
  std::fprintf(stderr, "kvc: import: %zu entries on %zu pages from %zu desktop files; %zu left out%s\n", entries,
               pageCount, scan.files, leftOut, unread.c_str());
  return 0;
}

constexpr Option OPTIONS[] = {
    {"output", 'o', "OUT", "the data file to write", true},
    {"lang", 0, "LL_CC", "the language of names and page texts (else the locale's)"},
    {"data-dirs", 0, "DIR:DIR...", "the data folders, each with applications/ and icons/ (else the XDG ones)"},
    {"icon-theme", 0, "NAME", "the icon theme (else the desktop's, else hicolor)"},
    {"icons", 0, "DIR", "write the chosen icons to DIR as PNG images of the icon size"},
    {"kv", 0, nullptr, "write the binary form, every icon embedded"},
};

}  // namespace

extern const Command IMPORT_COMMAND = {
    "import", "writes a notebook of the desktop's application entries",
    "", OPTIONS, 0, 0, RunImport,
};

}  // namespace kvc
