// kvc compile [--icons DIR] TEXTFILE... -o OUT.KV
// Reads the data files as the loader does and writes their content in the
// binary form, with the icon of every entry embedded once per base name.
#include "compile.h"
#include "binwrite.h"
#include "commands.h"
#include "outfile.h"
#include "readfiles.h"

#include "content/globals.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

#include <pm/dos.h>
#include <pm/icon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kvc {

namespace {

struct CompileArgs {
  std::string iconDir;
  std::vector<std::string> inputs;
  std::string output;
};

bool ParseArgs(int argc, char **argv, CompileArgs *args) {
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "-o" || arg == "--icons") && i + 1 < argc)
      (arg == "-o" ? args->output : args->iconDir) = argv[++i];
    else if (!arg.empty() && arg[0] == '-')
      return false;
    else
      args->inputs.push_back(arg);
  }
  return !args->inputs.empty() && !args->output.empty();
}

// The part of an icon name after its last path separator.
std::string BaseName(PCSZ name) {
  PCSZ back = mc_strrchr(name, '\\');
  PCSZ slash = mc_strrchr(name, '/');
  PCSZ last = back == nullptr ? slash : slash == nullptr ? back : std::max(back, slash);
  return last != nullptr ? last + 1 : name;
}

std::string DirectoryOf(const std::string &file) {
  std::size_t at = file.find_last_of('/');
  return at == std::string::npos ? std::string() : file.substr(0, at + 1);
}

// Where the loader would find the icon file, with the first data file's
// directory standing for the program's directory.
std::string ResolveIcon(PCSZ name, const std::string &baseDir) {
  bool absolute = (name[0] != 0 && name[1] == ':') || (name[0] == '\\' && name[1] == '\\') || name[0] == '/';
  if (absolute) return name;
  if (mc_strchr(name, '\\') != nullptr || mc_strchr(name, '/') != nullptr) return baseDir + name;
  char found[1024];
  if (DosSearchPath(SEARCH_ENVIRONMENT, "DPATH", name, reinterpret_cast<PBYTE>(found), sizeof found) == 0)
    return found;
  return baseDir + name;
}

// The icons to embed: the first entry naming a base name decides its file.
std::vector<EmbeddedIcon> CollectIcons(const CompileArgs &args, int *missing) {
  std::vector<EmbeddedIcon> icons;
  std::vector<std::string> tried;
  const std::string baseDir = DirectoryOf(args.inputs.front());
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next)
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next) {
      std::string base = BaseName(i->icon);
      if (base.empty()) continue;
      bool seen = false;
      for (const std::string &t : tried) seen = seen || mc_stricmp(t.c_str(), base.c_str()) == 0;
      if (seen) continue;
      tried.push_back(base);
      HPOINTER hptr = NULLHANDLE;
      if (!args.iconDir.empty()) hptr = WinLoadFileIcon((args.iconDir + "/" + base).c_str(), FALSE);
      if (hptr == NULLHANDLE) hptr = WinLoadFileIcon(ResolveIcon(i->icon, baseDir).c_str(), FALSE);
      if (hptr == NULLHANDLE) {
        std::fprintf(stderr, "kvc: warning: no icon file for \"%s\"; its entries get no embedded icon\n",
                     Printable(i->icon).c_str());
        ++*missing;
        continue;
      }
      icons.push_back(EmbeddedIcon{base, hptr});
    }
  return icons;
}

}  // namespace

std::string Printable(PCSZ name) {
  std::string out(name);
  for (char &c : out)
    if (static_cast<UCHAR>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

int ReadInputs(const std::vector<std::string> &files, ReportWindow &window, WINDOWDATA *preset) {
  SetWindowDefaults();
  *preset = WindowData;
  std::vector<Report> reports;
  std::vector<UnopenedFile> unopened;
  ReadFilesAsLoader(files, window, &reports, &unopened);
  for (const Report &report : reports)
    if (report.kind != 3)
      std::fprintf(stderr, "kvc: warning: %s:%lu: %s\n", report.file.c_str(),
                   static_cast<unsigned long>(report.line), ReportText(report).c_str());
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return unopened.empty() ? 0 : 2;
}

int Compile(int argc, char **argv) {
  CompileArgs args;
  if (!ParseArgs(argc, argv, &args)) return UsageError("compile");
  ReportWindow window;
  WINDOWDATA preset;
  if (int status = ReadInputs(args.inputs, window, &preset); status != 0) return status;
  std::vector<std::string> errors;
  if (!CheckBinaryForm(&errors)) {
    for (const std::string &e : errors) std::fprintf(stderr, "kvc: %s\n", e.c_str());
    return 1;
  }
  int missing = 0;
  std::vector<EmbeddedIcon> icons = CollectIcons(args, &missing);

  OutputFile out(args.output);
  if (!out.Open()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", args.output.c_str(), out.Error().c_str());
    return 1;
  }
  if (!WriteBinaryForm(out.Stream(), preset, icons) || !out.Commit()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", args.output.c_str(),
                 out.Error().empty() ? "write failed" : out.Error().c_str());
    return 1;
  }
  return 0;
}

}  // namespace kvc
