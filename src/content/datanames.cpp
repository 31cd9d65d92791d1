#include "content/datanames.h"

#include "content/names.h"
#include "content/userdata.h"

#include <pm/dos.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether the platform's opener takes the name: a regular file, named in the
// platform's way.
bool OpensAsFile(const std::string &name) {
  std::FILE *f = DosOpenFileForReading(name.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace

std::string FindDataFile(const std::string &programDir, const std::string &word) {
  const std::string name = IsAbsoluteName(word.c_str()) ? word : programDir + word;
  if (!OpensAsFile(name) && OpensAsFile(name + ".KV")) return name + ".KV";
  return name;
}

std::vector<std::string> DataFileWords(int argc, char *const *argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] != nullptr ? argv[i] : "");
  if (words.empty()) {
    const std::string user = UserDataFile();
    words.push_back(user.empty() ? "KLIV.DAT" : user);
  }
  return words;
}

std::vector<std::string> DataFileFullNames(const std::string &programDir, const std::vector<std::string> &words) {
  std::vector<std::string> names;
  for (const std::string &word : words) {
    const std::string name = FindDataFile(programDir, word);
    char full[PATH_MAX];
    if (::realpath(name.c_str(), full) != nullptr) names.emplace_back(full);
  }
  return names;
}
