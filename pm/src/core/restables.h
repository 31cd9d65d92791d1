// The compiled forms of accelerator and help tables.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace pm {

struct AccelEntry {
  USHORT fs;   // AF_* flags
  USHORT key;  // character or virtual key
  USHORT cmd;
  bool operator==(const AccelEntry &) const = default;
};

std::vector<std::byte> EncodeAccelTable(std::span<const AccelEntry> entries);
std::optional<std::vector<AccelEntry>> DecodeAccelTable(std::span<const std::byte> bytes);

// One entry of a help table: a window id, its subtable (0xFFFF in the high
// word and the subtable's resource id in the low word) and extended-help panel.
struct HelpTableEntry {
  USHORT idAppWindow;
  ULONG subtableRef;
  USHORT idExtPanel;
  bool operator==(const HelpTableEntry &) const = default;
};

// Entries followed by a zero entry: 8 bytes each, little-endian.
std::vector<std::byte> EncodeHelpTable(std::span<const HelpTableEntry> entries);
std::optional<std::vector<HelpTableEntry>> DecodeHelpTable(std::span<const std::byte> bytes);

// A subtable: its item size in words, then items of that many words (control
// id first, panel id next), ended by a zero word.
struct HelpSubtable {
  USHORT itemSize = 2;
  std::vector<std::vector<USHORT>> items;
  bool operator==(const HelpSubtable &) const = default;
};

std::vector<std::byte> EncodeHelpSubtable(const HelpSubtable &subtable);
std::optional<HelpSubtable> DecodeHelpSubtable(std::span<const std::byte> bytes);

}  // namespace pm
