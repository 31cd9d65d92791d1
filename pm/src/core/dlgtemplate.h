// Dialog templates: the compiled form linked into the program, and the plain
// records it is parsed into before any window is created.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pm {

struct DialogPresParam {
  ULONG id;
  std::vector<std::byte> value;  // fonts include their terminating zero; colours are 4-byte RGB
  bool operator==(const DialogPresParam &) const = default;
};

// One window of a template: the dialog frame first, its controls as children.
// Positions and sizes are in dialog units, relative to the parent's lower left.
struct DialogItem {
  std::string className;  // a registered class name, or "#n" for the standard classes
  std::string text;
  ULONG style = 0;
  ULONG frameFlags = 0;  // FCF_* of a frame item
  USHORT id = 0;
  SHORT x = 0, y = 0, cx = 0, cy = 0;
  std::vector<DialogPresParam> presParams;
  std::vector<DialogItem> children;

  bool operator==(const DialogItem &) const = default;
};

std::vector<std::byte> EncodeDialogTemplate(const DialogItem &frame);
// nullopt when the bytes are not a well-formed template.
std::optional<DialogItem> DecodeDialogTemplate(std::span<const std::byte> bytes);

}  // namespace pm
