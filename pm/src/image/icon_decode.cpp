#include "image/icon_decode.h"

#include "image/ico_decode.h"
#include "image/pm_icon_decode.h"
#include "image/png_read.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace pm {

namespace {

// No icon file of the sizes the decoders accept comes near this.
constexpr long kMaxIconFileBytes = 32L << 20;

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

}  // namespace

DecodedIcons DecodeIconFile(std::span<const std::byte> bytes) {
  if (LooksLikePng(bytes)) return DecodePng(bytes);
  if (LooksLikePmIconFile(bytes)) return DecodePmIconFile(bytes);
  if (LooksLikeIcoFile(bytes)) return DecodeIcoFile(bytes);
  return DecodedIcons::Refused("not an icon file");
}

DecodedIcons DecodeIconFileAt(const std::string &hostPath) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(hostPath.c_str(), "rbe"));
  if (!file) return DecodedIcons::Refused("cannot open the file");
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return DecodedIcons::Refused("cannot read the file");
  const long size = std::ftell(file.get());
  if (size < 0) return DecodedIcons::Refused("cannot read the file");
  if (size > kMaxIconFileBytes) return DecodedIcons::Refused("file too large for an icon");
  std::rewind(file.get());
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    return DecodedIcons::Refused("cannot read the file");
  return DecodeIconFile(bytes);
}

}  // namespace pm
