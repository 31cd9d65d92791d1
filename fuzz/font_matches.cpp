// The kept face matches read back from a damaged or forged file: the bytes are
// taken as a record's body under a good checksum, so that the bounds checks
// themselves are what is tried. Whatever is accepted writes back to itself.
#include "gpi/font_match_cache.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

std::string WithChecksum(std::string_view body) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : body) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string bytes = "pm font matches 3\n";
  bytes += body;
  for (int i = 0; i < 8; ++i) bytes += static_cast<char>(hash >> (8 * i));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char *>(data), size);
  std::optional<pm::FaceMatchRecord> record = pm::ParseFaceMatches(WithChecksum(body));
  if (!record) return 0;
  if (record->faces.size() > pm::kMaxCachedFaces || record->paths.size() > pm::kMaxStampedPaths ||
      record->widths.size() > pm::kMaxKeptWidths) {
    __builtin_trap();
  }
  const std::string again = pm::SerializeFaceMatches(*record);
  if (again != WithChecksum(body)) __builtin_trap();
  return 0;
}
