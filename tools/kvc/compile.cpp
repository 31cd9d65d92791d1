// kvc compile -o OUT.KV [--icons DIR] TEXTFILE...
// Reads the data files as the loader does and writes their content in the
// binary form, with the icon of every entry embedded once per base name.
#include "compile.h"
#include "commands.h"
#include "outfile.h"
#include "readfiles.h"

#include "content/binwrite.h"
#include "content/embedicons.h"
#include "content/globals.h"
#include "content/iconpath.h"
#include "content/names.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

#include <pm/dos.h>
#include <pm/icon.h>
#include <pm/tool.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace kvc {

namespace {

// Why the icon file name did not load: empty when there is no such file,
// else what stands in the way (also a file that is there but no icon).
std::string UnreadableReason(const std::string &name) {
  std::optional<std::string> path = pm::tool::HostPath(name);
  if (!path) return "";
  int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno);
  struct stat st {};
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return regular ? "it holds no icon that can be read" : "it is not a regular file";
}

// Reports an icon that could not be loaded from any of the names tried.
void ReportMissingIcon(PCSZ icon, const std::vector<std::string> &tried) {
  for (const std::string &name : tried) {
    std::string reason = UnreadableReason(name);
    if (reason.empty()) continue;
    std::fprintf(stderr, "kvc: warning: icon file %s for \"%s\" cannot be read: %s; its entries get no embedded icon\n",
                 Printable(name.c_str()).c_str(), Printable(icon).c_str(), reason.c_str());
    return;
  }
  std::fprintf(stderr, "kvc: warning: no icon file for \"%s\"; its entries get no embedded icon\n",
               Printable(icon).c_str());
}

}  // namespace

std::string Printable(PCSZ name) {
  std::string out(name);
  for (char &c : out)
    if (static_cast<UCHAR>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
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
  if (output == "-" && ::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr, "kvc: the binary form is not written to a terminal; redirect standard output\n");
    return 2;
  }
  std::size_t faults = 0;
  if (!ReadAndReport(inputs, &faults)) return 1;
  std::vector<std::string> errors;
  if (!CheckBinaryForm(Content, &errors)) {
    for (const std::string &e : errors) std::fprintf(stderr, "kvc: %s\n", e.c_str());
    return 1;
  }
  // The first data file's directory stands for the program's directory.
  EntryIcons icons(Content, iconDir, DirectoryOf(inputs.front().c_str()), ReportMissingIcon);

  OutputFile out(output);
  if (!out.Open()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(), out.Error().c_str());
    return 1;
  }
  errno = 0;
  bool written = WriteBinaryForm(Content, out.Stream(), icons);
  if (!written) out.NoteWriteError();
  if (!written || !out.Commit()) {
    std::fprintf(stderr, "kvc: cannot write %s: %s\n", output.c_str(),
                 out.Error().empty() ? "write failed" : out.Error().c_str());
    return 1;
  }
  return ReadStatus(true, faults);
}

extern const Command COMPILE_COMMAND = {
    "compile", "writes the binary form of text data files, with every icon embedded",
    "TEXTFILE...", OPTIONS, 1, SIZE_MAX, RunCompile,
};

}  // namespace kvc
