#include "desktop/desktop_cache.h"

#include "content/binwrite.h"
#include "content/datafile.h"
#include "content/embedicons.h"
#include "content/model.h"
#include "content/report_list.h"
#include "content/settings.h"
#include "content/userfiles.h"

#include <pm/icon.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_set>

#ifndef KLIV_VERSION
#define KLIV_VERSION "unknown"
#endif

namespace desktop {

namespace {

// Raised whenever what the cache holds, or how, changes.
constexpr int CACHE_FORMAT = 1;
// A notebook of every application a desktop holds is far smaller.
constexpr std::size_t MAX_CACHE_BYTES = std::size_t{256} << 20;
constexpr std::size_t MAX_STAMP_BYTES = std::size_t{1} << 20;
// Folders below applications/ followed, at most.
constexpr int MAX_DEPTH = 8;
constexpr std::size_t MAX_FOLDERS = 4096;

std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

void AddTree(const std::string &dir, int depth, std::vector<std::string> *folders) {
  if (folders->size() >= MAX_FOLDERS) return;
  folders->push_back(dir);
  if (depth >= MAX_DEPTH) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  std::vector<std::string> below;
  for (; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) below.push_back(it->path().string());
  std::sort(below.begin(), below.end());
  for (const std::string &b : below) AddTree(b, depth + 1, folders);
}

// Each folder with its change time as it is now; "-" for one that is missing.
std::string Observed(const std::vector<std::string> &folders) {
  std::string out;
  for (const std::string &f : folders) {
    struct stat st {};
    if (::stat(f.c_str(), &st) == 0) {
      out += "folder " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " + f + "\n";
    } else {
      out += "folder - " + f + "\n";
    }
  }
  return out;
}

// What shaped the notebook besides the folders' content.
std::string Inputs(const NotebookOptions &o) {
  std::string out = "format " + std::to_string(CACHE_FORMAT) + "\nversion " KLIV_VERSION "\n";
  for (const std::string &d : o.scan.dataDirs) out += "data " + d + "\n";
  out += "locale " + o.scan.locale.lang + "_" + o.scan.locale.country + "@" + o.scan.locale.modifier + "\n";
  for (const std::string &d : o.scan.currentDesktops) out += "desktop " + d + "\n";
  out += "theme " + o.icons.theme + "\n";
  for (const std::string &b : o.icons.baseDirs) out += "icons " + b + "\n";
  return out;
}

std::string Seal(std::string_view bytes) {
  return "size " + std::to_string(bytes.size()) + "\nhash " + std::to_string(Hash(bytes)) + "\n";
}

bool IsCurrent(const std::string &path, const std::string &expected) {
  const std::optional<std::string> stamp = ReadFileCapped(path + ".stamp", MAX_STAMP_BYTES);
  if (!stamp || !stamp->starts_with(expected)) return false;
  const std::optional<std::string> bytes = ReadFileCapped(path, MAX_CACHE_BYTES);
  return bytes && stamp->substr(expected.size()) == Seal(*bytes);
}

// The binary form of the notebook's text, every icon embedded.
std::optional<std::string> Compile(const std::string &text) {
  ContentModel model;
  SetWindowDefaults(model);
  ReportList faults;
  ULONG error = 0;
  LONG lines = 0;
  std::FILE *in = ::fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (in == nullptr) return std::nullopt;
  ReadTextLines(model, faults, in, &error, &lines);
  std::fclose(in);

  char *buffer = nullptr;
  std::size_t size = 0;
  std::FILE *out = ::open_memstream(&buffer, &size);
  if (out == nullptr) return std::nullopt;
  // Every icon name of the text is a full file name already. They are decoded
  // ahead on worker threads: each SVG picture is drawn by a process of its own.
  std::vector<PCSZ> names;
  std::unordered_set<std::string_view> seen;
  for (PAGE_PTR page = model.TopPage(); page != nullptr; page = page->next)
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next)
      if (item->icon != nullptr && item->icon[0] != '\0' && seen.insert(item->icon).second) names.push_back(item->icon);
  if (names.size() > 1) WinPrefetchFileIcons(names.data(), static_cast<ULONG>(names.size()));
  EntryIcons icons(model, std::string(), "/");
  const bool written = WriteBinaryForm(model, out, icons);
  const bool closed = std::fclose(out) == 0;
  std::optional<std::string> bytes;
  if (written && closed && buffer != nullptr) bytes.emplace(buffer, size);
  std::free(buffer);
  return bytes;
}

}  // namespace

std::string DesktopCachePath() {
  const std::string folder = UserFolderPath(UserFolder::Cache);
  return folder.empty() ? std::string() : folder + "/desktop.kv";
}

std::vector<std::string> SourceFolders(const NotebookOptions &options) {
  std::vector<std::string> folders;
  for (const std::string &d : options.scan.dataDirs) AddTree(d + "/applications", 0, &folders);
  for (const std::string &b : options.icons.baseDirs) {
    folders.push_back(b);
    if (!options.icons.theme.empty() && options.icons.theme != "hicolor") folders.push_back(b + "/" + options.icons.theme);
    folders.push_back(b + "/hicolor");
  }
  return folders;
}

namespace {

// Files made for one run only, removed as the program ends.
class RunFiles {
 public:
  ~RunFiles() {
    for (const std::string &f : files_) ::unlink(f.c_str());
  }
  std::string Write(const std::string &bytes) {
    const char *tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/kliv-desktop-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return {};
    std::FILE *f = ::fdopen(fd, "wb");
    const bool ok = f != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (f == nullptr) ::close(fd);
    if ((f != nullptr && std::fclose(f) != 0) || !ok) {
      ::unlink(name.c_str());
      return {};
    }
    files_.push_back(name);
    return name;
  }

 private:
  std::vector<std::string> files_;
};

RunFiles &ThisRun() {
  static RunFiles files;
  return files;
}

}  // namespace

std::string CurrentDesktopCache(const NotebookOptions &options, bool *made, bool keep) {
  if (made != nullptr) *made = false;
  const std::string path = DesktopCachePath();
  if (path.empty()) return {};
  // The folders are looked at before they are read: a change while the
  // notebook is made shows at the next look.
  const std::string expected = Inputs(options) + Observed(SourceFolders(options));
  if (IsCurrent(path, expected)) return path;

  const Notebook book = MakeNotebook(options);
  if (book.entries == 0) return {};
  const std::optional<std::string> bytes = Compile(book.text);
  if (!bytes) return {};
  if (!keep) return ThisRun().Write(*bytes);
  // The stamp goes first: a cache without its stamp, or the other way round,
  // never passes for current.
  if (!WriteFileAtomically(path + ".stamp", expected + Seal(*bytes)) || !WriteFileAtomically(path, *bytes)) return {};
  if (made != nullptr) *made = true;
  return path;
}

}  // namespace desktop
