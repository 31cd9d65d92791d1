/*
 * Sends a file's bytes to the first decoder whose content test matches; that decoder's refusal is
 * final, since no later test is tried. The PNG and XPM decoders are not given the choice.
 */
#include "image/icon_decode.h"

#include "image/ico_decode.h"
#include "image/pm_icon_decode.h"
#include "image/png_read.h"
#include "image/svg_decode.h"
#include "image/xpm_decode.h"

namespace pm {

DecodedIcons DecodeIconFile(std::span<const std::byte> bytes, std::optional<MemberChoice> choice) {
  if (LooksLikePng(bytes)) return DecodePng(bytes);
  if (LooksLikePmIconFile(bytes)) return DecodePmIconFile(bytes, choice);
  if (LooksLikeIcoFile(bytes)) return DecodeIcoFile(bytes, choice);
  if (LooksLikeSvg(bytes)) return DecodeSvgIcon(bytes, choice);
  if (LooksLikeXpm(bytes)) return DecodeXpm(bytes);
  return DecodedIcons::Refused("not an icon file");
}

}  // namespace pm
