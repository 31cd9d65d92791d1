// kvc decompile IN.KV -o OUT.DAT [--icons DIR]
// Writes a text data file that reads back into the same model, and with
// --icons the embedded icons as icon files named by their base names.
#include "commands.h"
#include "compile.h"
#include "outfile.h"
#include "textform.h"

#include "content/globals.h"
#include "dbcs/dbcs.h"

#include "image/icon_pointer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kvc {

namespace {

struct DecompileArgs {
  std::string input;
  std::string output;
  std::string iconDir;
};

bool ParseArgs(int argc, char **argv, DecompileArgs *args) {
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "-o" || arg == "--icons") && i + 1 < argc)
      (arg == "-o" ? args->output : args->iconDir) = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && args->input.empty())
      args->input = arg;
    else
      return false;
  }
  return !args->input.empty() && !args->output.empty();
}

}  // namespace

// A name is refused, not cleaned: a byte that is a separator anywhere in the
// base name (also as the second byte of a double-byte character) could lead
// the file out of the directory once the name is mapped to a host path.
bool SafeIconFileName(PCSZ name, std::string *file) {
  PCSZ back = mc_strrchr(name, '\\');
  PCSZ slash = mc_strrchr(name, '/');
  PCSZ last = back == nullptr ? slash : slash == nullptr ? back : std::max(back, slash);
  std::string base = last != nullptr ? last + 1 : name;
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
  std::vector<std::string> written;
  for (ICONS_PTR icon = top_icon_ptr; icon != nullptr; icon = icon->next) {
    std::string file;
    if (!SafeIconFileName(icon->name, &file)) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" is not a plain file name; not written\n",
                   Printable(icon->name).c_str());
      continue;
    }
    bool seen = false;
    for (const std::string &w : written) seen = seen || mc_stricmp(w.c_str(), file.c_str()) == 0;
    if (seen) continue;
    written.push_back(file);
    if (icon->hPtr == NULLHANDLE) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" could not be read; not written\n",
                   Printable(icon->name).c_str());
      continue;
    }
    std::string path = dir + "/" + file;
    pm::EncodedIconFile encoded = pm::EncodePointerIconFile(icon->hPtr);
    if (!encoded) {
      std::fprintf(stderr, "kvc: warning: icon \"%s\" cannot be written as an icon file: %s\n",
                   Printable(icon->name).c_str(), encoded.error.c_str());
      continue;
    }
    OutputFile out(path);
    if (!out.Open() ||
        std::fwrite(encoded.bytes.data(), 1, encoded.bytes.size(), out.Stream()) != encoded.bytes.size() ||
        !out.Commit()) {
      std::fprintf(stderr, "kvc: cannot write %s: %s\n", path.c_str(), out.Error().c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace

int Decompile(int argc, char **argv) {
  DecompileArgs args;
  if (!ParseArgs(argc, argv, &args)) return UsageError("decompile");
  ReportWindow window;
  WINDOWDATA preset;
  if (int status = ReadInputs({args.input}, window, &preset); status != 0) return status;

  OutputFile out(args.output);
  if (!out.Open()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", args.output.c_str(), out.Error().c_str());
    return 1;
  }
  std::vector<std::string> warnings;
  bool ok = WriteTextForm(out.Stream(), preset, &warnings);
  for (const std::string &w : warnings) std::fprintf(stderr, "kvc: warning: %s\n", w.c_str());
  if (!ok || !out.Commit()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", args.output.c_str(),
                 out.Error().empty() ? "write failed" : out.Error().c_str());
    return 1;
  }
  if (!args.iconDir.empty() && WriteIcons(args.iconDir) != 0) return 1;
  return 0;
}

}  // namespace kvc
