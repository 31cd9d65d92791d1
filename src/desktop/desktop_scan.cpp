#include "desktop/desktop_scan.h"

#include "desktop/exec_line.h"

#include <pm/host.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace desktop {

namespace {

namespace fs = std::filesystem;

// No desktop entry comes near this; bigger files are not read.
constexpr std::size_t kMaxEntryBytes = 1 << 20;

std::vector<std::string> Split(const std::string &list, char separator) {
  std::vector<std::string> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, separator))
    if (!item.empty()) out.push_back(item);
  return out;
}

bool IsExecutableFile(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// TryExec: an absolute path, or a name along PATH.
bool Installed(const std::string &program) {
  if (program.find('/') != std::string::npos) return IsExecutableFile(program);
  const char *path = std::getenv("PATH");
  for (const std::string &dir : Split(path != nullptr ? path : "", ':'))
    if (IsExecutableFile(dir + "/" + program)) return true;
  return false;
}

bool ShownOn(const DesktopEntry &entry, const std::vector<std::string> &desktops) {
  auto meets = [&](const std::vector<std::string> &list) {
    for (const std::string &d : list)
      if (std::find(desktops.begin(), desktops.end(), d) != desktops.end()) return true;
    return false;
  };
  if (entry.Raw("OnlyShowIn") && !meets(entry.List("OnlyShowIn"))) return false;
  return !meets(entry.List("NotShowIn"));
}

// The desktop files below one applications/ folder by desktop-file ID. A
// folder that cannot be read is reported and passed over; the rest of the
// tree is read all the same. Links to folders are not followed, so a link
// cycle cannot keep the scan going.
std::map<std::string, std::string> EntriesBelow(const fs::path &root, DesktopScan *scan) {
  std::vector<fs::path> files;
  std::vector<fs::path> folders{root};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A data folder without applications/ is no fault.
    if (ec && folder == root && (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory))
      continue;
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) folders.push_back(it->path());
      // Anything else with the name of a desktop file is read, and reported when it cannot be.
      else if (it->path().extension() == ".desktop") files.push_back(it->path());
    }
    if (ec) scan->unreadFolders.push_back(folder.string() + ": " + ec.message());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::string> byId;
  for (const fs::path &file : files) {
    std::string id = file.lexically_relative(root).string();
    std::replace(id.begin(), id.end(), '/', '-');
    byId.emplace(id, file.string());
  }
  return byId;
}

}  // namespace

std::vector<std::string> EnvironmentDataDirs() {
  std::vector<std::string> dirs;
  const char *dataHome = std::getenv("XDG_DATA_HOME");
  const char *home = std::getenv("HOME");
  if (dataHome != nullptr && *dataHome != '\0') dirs.push_back(dataHome);
  else if (home != nullptr && *home != '\0') dirs.push_back(std::string(home) + "/.local/share");
  const char *dataDirs = std::getenv("XDG_DATA_DIRS");
  for (const std::string &d : Split(dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share", ':'))
    dirs.push_back(d);
  return dirs;
}

DesktopScan ScanApplications(const DesktopScanOptions &options) {
  DesktopScan scan;
  std::set<std::string> seen;
  for (const std::string &dir : options.dataDirs) {
    for (const auto &found : EntriesBelow(dir + "/applications", &scan)) {
      // Named, not a structured binding: clang before 16 cannot capture one in the lambda below.
      const auto &id = found.first;
      const auto &path = found.second;
      // The first folder that has an ID decides it, whatever that file says.
      if (!seen.insert(id).second) continue;
      ++scan.files;
      auto problem = [&](const std::string &why) { scan.problems.push_back(path + ": " + why); };
      auto text = pm::ReadRegularText(path, kMaxEntryBytes);
      if (!text) {
        const int why = errno;
        problem(why == EINVAL  ? "cannot be read: not a regular file"
                : why == EFBIG ? "cannot be read: larger than " + std::to_string(kMaxEntryBytes) + " bytes"
                               : "cannot be read: " + std::string(std::strerror(why)));
        continue;
      }
      std::string error;
      auto entry = DesktopEntry::Parse(*text, &error);
      if (!entry) {
        problem(error);
        continue;
      }
      if (entry->Raw("Type").value_or("") != "Application") continue;
      if (entry->Boolean("Hidden") || entry->Boolean("NoDisplay")) continue;
      if (auto tryExec = entry->String("TryExec"); tryExec && !tryExec->empty() && !Installed(*tryExec)) continue;
      if (!ShownOn(*entry, options.currentDesktops)) continue;

      Application app;
      app.id = id;
      app.path = path;
      app.name = entry->Localised("Name", options.locale).value_or("");
      if (app.name.empty()) {
        problem("no Name");
        continue;
      }
      app.genericName = entry->Localised("GenericName", options.locale).value_or("");
      app.comment = entry->Localised("Comment", options.locale).value_or("");
      app.icon = entry->Localised("Icon", options.locale).value_or("");
      app.categories = entry->List("Categories");
      app.terminal = entry->Boolean("Terminal");
      app.workdir = entry->String("Path").value_or("");
      auto exec = entry->Raw("Exec");
      if (!exec || exec->empty()) {
        problem("no Exec line");
        continue;
      }
      auto argv = ExecArguments(*exec, ExecFields{app.icon, app.name, path}, &error);
      if (!argv) {
        problem("Exec: " + error);
        continue;
      }
      app.argv = std::move(*argv);
      scan.applications.push_back(std::move(app));
    }
  }
  std::sort(scan.applications.begin(), scan.applications.end(),
            [](const Application &a, const Application &b) { return a.id < b.id; });
  return scan;
}

}  // namespace desktop
