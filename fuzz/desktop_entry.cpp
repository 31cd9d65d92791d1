// A desktop entry on arbitrary bytes: its keys read as the import reads them,
// its Exec line split by the desktop's rules and, when the data file can carry
// it, written as an ITEM line, read back by the text reader and split by the
// launcher's rule: exactly the same argument vector must come back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "content/datafile.h"
#include "content/globals.h"
#include "content/report_list.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"
#include "desktop/desktop_entry.h"
#include "desktop/exec_line.h"
#include "dos/cmdline.h"
#include "dos/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const UCHAR singleByte[] = {0, 0};
  BuildDbcsTable(singleByte, sizeof singleByte);
  std::string error;
  const auto entry = desktop::DesktopEntry::Parse(std::string_view(reinterpret_cast<const char *>(data), size), &error);
  if (!entry) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const desktop::MessageLocale locale = desktop::ParseMessageLocale("de_DE.UTF-8@euro");
  const std::string name = entry->Localised("Name", locale).value_or("");
  (void)entry->List("Categories");
  (void)entry->Boolean("Terminal");
  const auto exec = entry->Raw("Exec");
  if (!exec) return 0;
  const auto argv = desktop::ExecArguments(*exec, desktop::ExecFields{"icon", name, "/a/b.desktop"}, &error);
  if (!argv) return 0;
  if (argv->empty()) __builtin_trap();
  const auto line = desktop::CarryArguments(*argv, &error);
  if (!line) return 0;

  const std::string itemLine = "ITEM " + *desktop::TextFormString(line->exec) + " " +
                           *desktop::TextFormString(line->parms) + " \"\" \"d\"";
  // The import leaves out an entry whose line the text form would cut.
  if (itemLine.size() > 1023) return 0;
  const std::string text = "PAGE a b c d\n" + itemLine + "\n";
  SetWindowDefaults(Content);
  std::FILE *in = fmemopen(const_cast<char *>(text.data()), text.size(), "r");
  if (in == nullptr) return 0;
  ULONG fault = 0;
  LONG lines = 0;
  ReportList reports;
  ReadTextLines(Content, reports, in, &fault, &lines);
  std::fclose(in);
  const ITEM_PTR item = top_page_ptr != nullptr ? top_page_ptr->items : nullptr;
  if (!reports.Take().empty() || item == nullptr || item->exec != (*argv)[0]) __builtin_trap();
  const std::vector<std::string> back = pm::SplitProgramInputs(item->parms, pm::ProcessLeadBytes());
  if (back != std::vector<std::string>(argv->begin() + 1, argv->end())) __builtin_trap();
  ReleaseModel();
  return 0;
}
