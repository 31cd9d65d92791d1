// The text data-file reader on arbitrary bytes: the first byte picks a
// single-byte or a double-byte code page, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "content/datafile.h"
#include "content/globals.h"
#include "content/report_list.h"
#include "content/settings.h"
#include "dbcs/dbcs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 2) return 0;
  static const UCHAR singleByte[] = {0, 0};
  static const UCHAR cp932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  if (data[0] & 1) {
    BuildDbcsTable(cp932, sizeof cp932);
  } else {
    BuildDbcsTable(singleByte, sizeof singleByte);
  }
  SetWindowDefaults(Content);
  std::FILE *fIn = fmemopen(const_cast<std::uint8_t *>(data + 1), size - 1, "r");
  if (fIn == nullptr) return 0;
  ULONG error = 0;
  LONG lines = 0;
  ReportList reports;
  ReadTextLines(Content, reports, fIn, &error, &lines);
  std::fclose(fIn);
  // Every fault names a line that was read.
  for (const DataReport &r : reports.Take()) {
    if (r.kind != ERROR_MISSING_QUOTE && r.kind != ERROR_PARSING) __builtin_trap();
    if (r.line == 0 || r.line > static_cast<ULONG>(lines)) __builtin_trap();
  }
  // Every field of every record is a string after loading.
  for (PAGE_PTR page = top_page_ptr; page != nullptr; page = page->next) {
    if (page->title == nullptr || page->desc == nullptr || page->help == nullptr || page->button == nullptr) {
      __builtin_trap();
    }
    for (ITEM_PTR item = page->items; item != nullptr; item = item->next) {
      if (item->exec == nullptr || item->parms == nullptr || item->icon == nullptr || item->desc == nullptr ||
          item->workdir == nullptr) {
        __builtin_trap();
      }
    }
  }
  if (error != 0) __builtin_trap();
  ReleaseModel();
  return 0;
}
