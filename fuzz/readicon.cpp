// ReadIcon over arbitrary bytes. A record that makes a pointer must have been
// consumed to its declared end, and writing that pointer and reading it back
// must give the same record again.
#include "content/iconio.h"
#include "content/iconrecord.h"

#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Record(HPOINTER hptr) {
  char *buf = nullptr;
  std::size_t len = 0;
  std::FILE *f = open_memstream(&buf, &len);
  if (f == nullptr) return {};
  ULONG ok = WriteIcon(hptr, f);
  std::fclose(f);
  std::string out = ok ? std::string(buf, len) : std::string();
  std::free(buf);
  // The writer's bitmap handles differ from pointer to pointer.
  if (out.size() >= 28) std::fill(out.begin() + 12, out.begin() + 28, '\0');
  return out;
}

HPOINTER ReadBack(const std::string &record) {
  std::FILE *f = std::tmpfile();
  std::fwrite(record.data(), 1, record.size(), f);
  std::rewind(f);
  bool complete = false;
  HPOINTER hptr = ReadIconRecord(HWND_DESKTOP, f, &complete);
  if (!complete || std::ftell(f) != static_cast<long>(record.size())) __builtin_trap();
  std::fclose(f);
  return hptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::FILE *f = std::tmpfile();
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::rewind(f);
  bool complete = false;
  HPOINTER hptr = ReadIconRecord(HWND_DESKTOP, f, &complete);
  long at = std::ftell(f);
  std::fclose(f);
  if (at < 0 || static_cast<std::size_t>(at) > size) __builtin_trap();
  if (hptr == NULLHANDLE) return 0;

  BITMAPINFOHEADER2 ptrHead, clrHead;
  std::memcpy(&ptrHead, data + 28, sizeof ptrHead);
  std::memcpy(&clrHead, data + 92, sizeof clrHead);
  if (!complete || static_cast<std::uint64_t>(at) != IconRecordLength(ptrHead, clrHead)) __builtin_trap();

  std::string first = Record(hptr);
  if (first.empty()) __builtin_trap();
  HPOINTER again = ReadBack(first);
  if (again == NULLHANDLE || Record(again) != first) __builtin_trap();
  WinDestroyPointer(again);
  WinDestroyPointer(hptr);
  return 0;
}
