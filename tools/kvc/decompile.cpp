// kvc decompile -o OUT.DAT [--icons DIR] IN.KV
// Writes a text data file that reads back into the same model, and with
// --icons the embedded icons as icon files named by their base names.
#include "commands.h"
#include "compile.h"
#include "outfile.h"
#include "readfiles.h"
#include "textform.h"

#include "content/globals.h"
#include "content/names.h"
#include "dbcs/dbcs.h"

#include <pm/tool.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

namespace kvc {

// A name is refused, not cleaned: a byte that is a separator anywhere in the
// base name (also as the second byte of a double-byte character) could lead
// the file out of the directory once the name is mapped to a host path.
bool SafeIconFileName(PCSZ name, std::string *file) {
  std::string base = BaseNameOf(name);
  if (base.empty() || base == "." || base == "..") return false;
  for (char c : base)
    if (c == '/' || c == '\\' || static_cast<UCHAR>(c) < 0x20 || c == 0x7F) return false;
  *file = base;
  return true;
}

namespace {

// Writes each embedded icon once per base name, as the first record with that
// base name is the one the loader uses. Returns the number of failures.
int WriteIcons(const std::string &dir) {
  int failures = 0;
  // Base names written, by the key under which mc_stricmp finds them equal.
  std::unordered_set<std::string> written;
  for (ICONS_PTR icon = top_icon_ptr; icon != nullptr; icon = icon->next) {
    std::string file;
    if (!SafeIconFileName(icon->name, &file)) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" is not a plain file name; not written\n",
                   Printable(icon->name).c_str());
      continue;
    }
    if (!written.insert(mc_foldkey(file.c_str())).second) continue;
    if (icon->hPtr == NULLHANDLE) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" could not be read; not written\n",
                   Printable(icon->name).c_str());
      continue;
    }
    std::string path = dir + "/" + file;
    std::string why;
    const std::optional<std::vector<std::byte>> encoded = pm::tool::PointerIconFile(icon->hPtr, &why);
    if (!encoded) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" cannot be written as an icon file: %s\n",
                   Printable(icon->name).c_str(), why.c_str());
      continue;
    }
    OutputFile out(path);
    bool whole = out.Open();
    errno = 0;
    if (whole && std::fwrite(encoded->data(), 1, encoded->size(), out.Stream()) != encoded->size()) {
      out.NoteWriteError();
      whole = false;
    }
    if (!whole || !out.Commit()) {
      std::fprintf(stderr, "kvc: cannot write %s: %s\n", path.c_str(), out.Error().c_str());
      ++failures;
    }
  }
  return failures;
}

int RunDecompile(const Arguments &args) {
  const std::string output = args.Value("output");
  const std::string iconDir = args.Value("icons");
  std::size_t faults = 0;
  if (!ReadAndReport(args.Operands(), &faults)) return 1;

  OutputFile out(output);
  if (!out.Open()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(), out.Error().c_str());
    return 1;
  }
  std::vector<std::string> warnings;
  errno = 0;
  bool written = WriteTextForm(out.Stream(), &warnings);
  if (!written) out.NoteWriteError();
  for (const std::string &w : warnings) std::fprintf(stderr, "kvc: warning: %s\n", w.c_str());
  if (!written || !out.Commit()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(),
                 out.Error().empty() ? "write failed" : out.Error().c_str());
    return 1;
  }
  if (!iconDir.empty() && WriteIcons(iconDir) != 0) return 1;
  return ReadStatus(true, faults);
}

constexpr Option OPTIONS[] = {
    {"output", 'o', "OUT.DAT", "the text file to write", true},
    {"icons", 0, "DIR", "also write the embedded icons into DIR as icon files named by their base names"},
};

}  // namespace

extern const Command DECOMPILE_COMMAND = {
    "decompile", "writes the text form of a binary data file, and its icons with --icons",
    "IN.KV", OPTIONS, 1, 1, RunDecompile,
};

}  // namespace kvc
