// kvc compile -o OUT.KV [--icons DIR] TEXTFILE...
// Reads the data files as the loader does and writes their content in the
// binary form, with the icon of every entry embedded once per base name.
#include "compile.h"
#include "binwrite.h"
#include "commands.h"
#include "outfile.h"
#include "readfiles.h"

#include "content/globals.h"
#include "content/iconpath.h"
#include "content/names.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

#include <pm/dos.h>
#include <pm/icon.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace kvc {

namespace {

// The icons to embed: the first entry naming a base name decides its file.
std::vector<EmbeddedIcon> CollectIcons(const std::string &iconDir, const std::string &firstInput, int *missing) {
  std::vector<EmbeddedIcon> icons;
  // Base names already tried, by the key under which mc_stricmp finds them equal.
  std::unordered_set<std::string> tried;
  // The first data file's directory stands for the program's directory.
  const std::string baseDir = DirectoryOf(firstInput.c_str());
  CHAR sIcon[ICON_NAME_SIZE];
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next)
    for (ITEM_PTR i = p->items; i != nullptr; i = i->next) {
      std::string base = BaseNameOf(i->icon);
      if (base.empty()) continue;
      if (!tried.insert(mc_foldkey(base.c_str())).second) continue;
      HPOINTER hptr = NULLHANDLE;
      if (!iconDir.empty()) hptr = WinLoadFileIcon((iconDir + "/" + base).c_str(), FALSE);
      if (hptr == NULLHANDLE && ResolveIconName(baseDir, i->icon, sIcon)) hptr = WinLoadFileIcon(sIcon, FALSE);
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
  PrintReports(reports);
  for (const UnopenedFile &file : unopened) PrintUnopened(file);
  return unopened.empty() ? 0 : 2;
}

namespace {

int RunCompile(const Arguments &args) {
  return CompileFiles(args.Operands(), args.Value("icons"), args.Value("output"));
}

constexpr Option OPTIONS[] = {
    {"output", 'o', "OUT.KV", "the binary file to write", true},
    {"icons", 0, "DIR", "look for the icon files in DIR first, by their base names"},
};

}  // namespace

int CompileFiles(const std::vector<std::string> &inputs, const std::string &iconDir, const std::string &output) {
  ReportWindow window;
  WINDOWDATA preset;
  if (int status = ReadInputs(inputs, window, &preset); status != 0) return status;
  std::vector<std::string> errors;
  if (!CheckBinaryForm(&errors)) {
    for (const std::string &e : errors) std::fprintf(stderr, "kvc: %s\n", e.c_str());
    return 1;
  }
  int missing = 0;
  std::vector<EmbeddedIcon> icons = CollectIcons(iconDir, inputs.front(), &missing);

  OutputFile out(output);
  if (!out.Open()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(), out.Error().c_str());
    return 1;
  }
  if (!WriteBinaryForm(out.Stream(), preset, icons) || !out.Commit()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(),
                 out.Error().empty() ? "write failed" : out.Error().c_str());
    return 1;
  }
  return 0;
}

extern const Command COMPILE_COMMAND = {
    "compile", "writes the binary form of text data files, with every icon embedded",
    "TEXTFILE...", OPTIONS, 1, SIZE_MAX, RunCompile,
};

}  // namespace kvc
