// Where a help library is looked for: beside the program, then along HELP.
#include "core/help_instance.h"
#include "dos/hostpath.h"

#include <pm/dos.h>

#include <climits>
#include <string_view>

namespace pm {

namespace {

// For a program at /opt/app/prog this gives /opt/app. Empty when the name cannot be had or has no
// slash, and the caller then skips this place.
std::string ProgramDirectory() {
  CHAR path[PATH_MAX];
  if (DosQueryModuleName(NULLHANDLE, sizeof path, path) != NO_ERROR) return {};
  std::string_view p(path);
  std::size_t slash = p.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(p.substr(0, slash));
}

bool HasDirectory(const std::string &name) { return name.find_first_of("/\\:") != std::string::npos; }

// Takes an optional path so that a failed mapping passes straight through as not found.
std::optional<FoundHelpLibrary> Load(const std::optional<std::string> &path) {
  if (!path) return std::nullopt;
  std::optional<HelpLibrary> library = LoadHelpLibrary(*path);
  if (!library) return std::nullopt;
  return FoundHelpLibrary{*path, std::move(*library)};
}

}  // namespace

std::optional<FoundHelpLibrary> FindHelpLibrary(const std::string &name) {
  if (name.empty()) return std::nullopt;
  // A name with a directory or drive is tried just there, with no search.
  if (HasDirectory(name)) return Load(MapHostPath(name));
  std::string dir = ProgramDirectory();
  if (!dir.empty()) {
    // A file here that cannot be loaded does not end the search; HELP is still tried.
    if (std::optional<FoundHelpLibrary> found = Load(MapHostPath(dir + "/" + name))) return found;
  }
  CHAR found[PATH_MAX];
  if (DosSearchPath(SEARCH_ENVIRONMENT, "HELP", name.c_str(), reinterpret_cast<PBYTE>(found), sizeof found) !=
      NO_ERROR)
    return std::nullopt;
  return Load(std::string(found));
}

}  // namespace pm
