// kvc import -o OUT [--lang LL_CC] [--data-dirs DIR:DIR...] [--icon-theme NAME] [--icons DIR] [--kv]
// Writes a notebook of the desktop's application entries: one page per main
// menu category, one entry per application, with the icon of its theme.
#include "commands.h"
#include "compile.h"
#include "icon_png.h"
#include "outfile.h"

#include "content/icontheme.h"
#include "content/userfiles.h"
#include "desktop/desktop_notebook.h"
#include "desktop/exec_line.h"

#include <pm/win.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

namespace kvc {

namespace {

// Writes each chosen icon into a folder as a PNG image of the icon size.
class PngIcons {
 public:
  explicit PngIcons(std::string dir) : dir_(std::move(dir)), size_(WinQuerySysValue(HWND_DESKTOP, SV_CXICON)) {
    if (size_ <= 0) size_ = 32;
  }

  std::string Rasterised(const std::string &file) {
    std::string base = std::filesystem::path(file).stem().string();
    std::string png = dir_ + "/" + base + ".png";
    // Two icons of one base name from different folders keep apart.
    for (int n = 2; used_.count(png) != 0; ++n) png = dir_ + "/" + base + "-" + std::to_string(n) + ".png";
    std::string error;
    if (!WriteIconAsPng(file, size_, png, &error)) {
      std::fprintf(stderr, "kvc: import: icon %s: %s; the entry gets the default icon\n", file.c_str(), error.c_str());
      return {};
    }
    used_.insert(png);
    return png;
  }

 private:
  std::string dir_;
  LONG size_;
  std::set<std::string> used_;
};

// The text form that --kv compiles: beside the output, or in the temporary
// folder when the output is standard output.
std::string TempNameBeside(const std::string &output) {
  const char *tmp = std::getenv("TMPDIR");
  const std::string base = output != "-" ? output : std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/kvc";
  return base + ".import" + std::to_string(::getpid()) + ".dat";
}

int RunImport(const Arguments &args) {
  desktop::NotebookOptions options = desktop::DesktopOptions();
  if (args.Has("data-dirs")) {
    options.scan.dataDirs.clear();
    std::stringstream in(args.Value("data-dirs"));
    for (std::string dir; std::getline(in, dir, ':');)
      if (!dir.empty()) options.scan.dataDirs.push_back(dir);
    if (options.scan.dataDirs.empty()) return args.Refuse("--data-dirs names no folder");
    options.origin = args.Value("data-dirs");
  }
  if (args.Has("lang")) {
    options.scan.locale = desktop::ParseMessageLocale(args.Value("lang"));
    options.collation = args.Value("lang");
    // The page texts come from gettext, which takes the language asked for
    // from LANGUAGE where the host has no locale of it.
    const desktop::MessageLocale &l = options.scan.locale;
    const std::string language = l.lang.empty() ? "C" : l.country.empty() ? l.lang : l.lang + "_" + l.country + ":" + l.lang;
    ::setenv("LANGUAGE", language.c_str(), 1);
  }
  const std::string theme = args.Has("icon-theme") ? args.Value("icon-theme") : options.icons.theme;
  if (args.Has("data-dirs")) options.icons = IconThemePlacesUnder(options.scan.dataDirs, theme);
  options.icons.theme = theme;
  std::optional<PngIcons> png;
  if (args.Has("icons")) {
    std::error_code ec;
    MakeFolders(args.Value("icons"));
    std::string pngDir = std::filesystem::absolute(args.Value("icons"), ec).lexically_normal().string();
    if (!pngDir.empty() && pngDir.back() == '/') pngDir.pop_back();
    if (ec || !std::filesystem::is_directory(pngDir)) {
      std::fprintf(stderr, "kvc: cannot make the icon folder %s\n", args.Value("icons").c_str());
      return 1;
    }
    if (desktop::TextFormString(pngDir + "/x.png") == std::nullopt) {
      std::fprintf(stderr, "kvc: the data file cannot name icons in %s\n", pngDir.c_str());
      return 1;
    }
    png.emplace(pngDir);
    options.iconFile = [&png](const std::string &file) { return png->Rasterised(file); };
  }

  const desktop::Notebook book = desktop::MakeNotebook(options);
  for (const std::string &f : book.unreadFolders)
    std::fprintf(stderr, "kvc: import: cannot read the folder %s; its entries are left out\n", f.c_str());
  for (const std::string &why : book.leftOut) std::fprintf(stderr, "kvc: import: %s; left out\n", why.c_str());
  if (book.entries == 0) {
    std::fprintf(stderr, "kvc: import: no application entries in %s\n",
                 args.Has("data-dirs") ? args.Value("data-dirs").c_str() : "the data folders");
    return 1;
  }
  const std::string &text = book.text;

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
  if (const std::size_t n = book.unreadFolders.size(); n != 0)
    unread = "; " + std::to_string(n) + (n == 1 ? " folder" : " folders") + " not read";
  std::fprintf(stderr, "kvc: import: %zu entries on %zu pages from %zu desktop files; %zu left out%s\n", book.entries,
               book.pages, book.files, book.leftOut.size(), unread.c_str());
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

// A const object at namespace scope is private to its source file unless declared extern. The two
// zeros mean that the command takes no operands.
extern const Command IMPORT_COMMAND = {
    "import", "writes a notebook of the desktop's application entries",
    "", OPTIONS, 0, 0, RunImport,
};

}  // namespace kvc
