// WinLoadFileIcon and WinFreeFileIcon.
#include "image/icon_decode.h"
#include "image/icon_pointer.h"

#include <pm/dos.h>
#include <pm/gpi.h>
#include <pm/icon.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// No icon file of the sizes the decoders accept comes near this.
constexpr long kMaxIconFileBytes = 32L << 20;

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

std::vector<std::byte> ReadWhole(std::FILE *file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return {};
  const long size = std::ftell(file);
  if (size <= 0 || size > kMaxIconFileBytes) return {};
  std::rewind(file);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) return {};
  return bytes;
}

}  // namespace

HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL) {
  if (pszFileName == nullptr || *pszFileName == '\0') return NULLHANDLE;
  std::unique_ptr<std::FILE, FileCloser> file(DosOpenStream(pszFileName, "rb"));
  if (!file) return NULLHANDLE;
  const std::vector<std::byte> bytes = ReadWhole(file.get());
  file.reset();
  return pm::PointerFromIconFile(bytes);
}

BOOL WinFreeFileIcon(HPOINTER hptr) { return WinDestroyPointer(hptr); }
