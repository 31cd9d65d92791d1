#include "image/icon_decode.h"

#include "image/ico_decode.h"
#include "image/pm_icon_decode.h"
#include "image/png_read.h"

namespace pm {

DecodedIcons DecodeIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  if (LooksLikePng(bytes)) return DecodePng(bytes);
  if (LooksLikePmIconFile(bytes)) return DecodePmIconFile(bytes, choice);
  if (LooksLikeIcoFile(bytes)) return DecodeIcoFile(bytes, choice);
  return DecodedIcons::Refused("not an icon file");
}

}  // namespace pm
