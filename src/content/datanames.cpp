#include "content/datanames.h"

#include "content/names.h"
#include "content/userdata.h"

#include <pm/dos.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Whether the platform's opener takes the name: a regular file, named in the
// platform's way.
bool OpensAsFile(const std::string &name) {
  std::FILE *f = DosOpenFileForReading(name.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// The name, or it with ".KV" when only that one opens.
DATAFILEPLACE Look(const std::string &name) {
  if (OpensAsFile(name)) return {name, true, name};
  if (OpensAsFile(name + ".KV")) return {name + ".KV", true, name};
  return {name, false, name};
}

bool FromCurrentFolder(const std::string &word) {
  for (const char *start : {"./", "../", ".\\", "..\\"})
    if (word.starts_with(start)) return true;
  return word == "." || word == "..";
}

// The current folder with its separator; empty when the host cannot tell it,
// and names stay relative to it.
std::string CurrentFolder() {
  std::vector<char> buffer(PATH_MAX);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
  std::string folder = buffer.data();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

DesktopNotebookMaker desktopNotebook = nullptr;

}  // namespace

void SetDesktopNotebookMaker(DesktopNotebookMaker maker) { desktopNotebook = maker; }

DATAFILEPLACE FindDataFile(const std::string &programDir, const std::string &word) {
  if (IsAbsoluteName(word.c_str())) return Look(word);
  if (FromCurrentFolder(word)) {
    const bool here = word.starts_with("./") || word.starts_with(".\\");
    return Look(CurrentFolder() + (here ? word.substr(2) : word));
  }
  DATAFILEPLACE beside = Look(programDir + word);
  if (beside.found) return beside;
  DATAFILEPLACE here = Look(CurrentFolder() + word);
  if (here.found || here.name == beside.name) return here;
  beside.lookedAt += "' or '" + here.name;
  return beside;
}

std::vector<std::string> DataFileWords(int argc, char *const *argv, const std::string &programDir) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] != nullptr ? argv[i] : "");
  if (words.empty()) {
    // The bundled notebook is the program's own: never one of the current folder.
    std::string file = UserDataFile();
    if (file.empty() && desktopNotebook != nullptr) file = desktopNotebook();
    words.push_back(file.empty() ? programDir + "KLIV.DAT" : file);
  }
  return words;
}

std::vector<std::string> DataFileFullNames(const std::string &programDir, const std::vector<std::string> &words) {
  std::vector<std::string> names;
  for (const std::string &word : words) {
    const DATAFILEPLACE place = FindDataFile(programDir, word);
    char full[PATH_MAX];
    if (place.found && ::realpath(place.name.c_str(), full) != nullptr) names.emplace_back(full);
  }
  return names;
}
