/*
 * Converts accelerator tables, help tables and help subtables to packed 16- and 32-bit fields and
 * back, with one encoder and one decoder for each form. The accelerator form states its entry
 * count in front, while the help forms run until a zero word. Each decoder checks the reader's
 * state and gives nullopt for input that is cut short, never a partial table.
 */
#include "core/restables.h"

#include "base/byte_stream.h"

namespace pm {

std::vector<std::byte> EncodeAccelTable(std::span<const AccelEntry> entries) {
  ByteWriter w;
  w.U16(static_cast<USHORT>(entries.size()));
  for (const AccelEntry &e : entries) {
    w.U16(e.fs);
    w.U16(e.key);
    w.U16(e.cmd);
  }
  return w.Take();
}

std::optional<std::vector<AccelEntry>> DecodeAccelTable(std::span<const std::byte> bytes) {
  ByteReader r(bytes);
  USHORT count = r.U16();
  std::vector<AccelEntry> entries;
  // The Ok test ends the loop at the first short read, so a count of 60000 in ten bytes does not
  // build 60000 entries.
  for (USHORT i = 0; i < count && r.Ok(); ++i) {
    AccelEntry e;
    e.fs = r.U16();
    e.key = r.U16();
    e.cmd = r.U16();
    entries.push_back(e);
  }
  // Leftover bytes are refused too: a count of 1 needs exactly 2 + 6 = 8 bytes.
  if (!r.Ok() || !r.AtEnd()) return std::nullopt;
  return entries;
}

std::vector<std::byte> EncodeHelpTable(std::span<const HelpTableEntry> entries) {
  ByteWriter w;
  for (const HelpTableEntry &e : entries) {
    w.U16(e.idAppWindow);
    w.U32(e.subtableRef);
    w.U16(e.idExtPanel);
  }
  w.U16(0);
  w.U32(0);
  w.U16(0);
  return w.Take();
}

std::optional<std::vector<HelpTableEntry>> DecodeHelpTable(std::span<const std::byte> bytes) {
  ByteReader r(bytes);
  std::vector<HelpTableEntry> entries;
  for (;;) {
    HelpTableEntry e;
    e.idAppWindow = r.U16();
    e.subtableRef = r.U32();
    e.idExtPanel = r.U16();
    if (!r.Ok()) return std::nullopt;
    // The window id alone marks the end; the other two fields of that entry are not looked at.
    if (e.idAppWindow == 0) break;
    entries.push_back(e);
  }
  return entries;
}

std::vector<std::byte> EncodeHelpSubtable(const HelpSubtable &subtable) {
  ByteWriter w;
  w.U16(subtable.itemSize);
  // Short items are padded and long ones cut: with itemSize 3, {5, 9} is written as 5, 9, 0.
  for (const auto &item : subtable.items)
    for (USHORT i = 0; i < subtable.itemSize; ++i) w.U16(i < item.size() ? item[i] : 0);
  w.U16(0);
  return w.Take();
}

std::optional<HelpSubtable> DecodeHelpSubtable(std::span<const std::byte> bytes) {
  ByteReader r(bytes);
  HelpSubtable subtable;
  subtable.itemSize = r.U16();
  if (subtable.itemSize == 0) return std::nullopt;
  for (;;) {
    USHORT first = r.U16();
    if (!r.Ok()) return std::nullopt;
    if (first == 0) break;
    std::vector<USHORT> item{first};
    for (USHORT i = 1; i < subtable.itemSize; ++i) item.push_back(r.U16());
    if (!r.Ok()) return std::nullopt;
    subtable.items.push_back(std::move(item));
  }
  return subtable;
}

}  // namespace pm
