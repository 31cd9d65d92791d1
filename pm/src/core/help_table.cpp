// Help tables, from the resources or from the caller's memory, and the panel a
// help request in a window leads to.
#include "core/help_instance.h"
#include "core/resources.h"
#include "core/restables.h"

#include <pm/win.h>

#include <cstdint>

namespace pm {

namespace {

// Tables in the caller's memory carry no length; a table or subtable longer
// than this is taken as one that was never ended.
constexpr std::size_t kMaxEntries = 4096;

std::optional<USHORT> ResourceIdOf(const void *p) {
  auto value = reinterpret_cast<std::uintptr_t>(p);
  if (value > 0xFFFFFFFFu || (value >> 16) != 0xFFFF) return std::nullopt;
  return static_cast<USHORT>(value & 0xFFFF);
}

bool AddSubtable(const HelpSubtable &subtable, HelpWindowEntry &entry) {
  if (subtable.itemSize < 2) return false;
  for (const std::vector<USHORT> &item : subtable.items) {
    if (item.size() < 2) return false;
    entry.controlPanels.emplace(item[0], item[1]);
  }
  return true;
}

bool ResourceSubtable(HMODULE module, USHORT id, HelpWindowEntry &entry) {
  std::span<const std::byte> bytes = FindResource(module, ResourceType::HelpSubtable, id);
  if (bytes.empty()) return false;
  std::optional<HelpSubtable> subtable = DecodeHelpSubtable(bytes);
  return subtable && AddSubtable(*subtable, entry);
}

bool MemorySubtable(const USHORT *words, HelpWindowEntry &entry) {
  HelpSubtable subtable;
  subtable.itemSize = words[0];
  if (subtable.itemSize < 2) return false;
  const USHORT *item = words + 1;
  for (std::size_t n = 0; item[0] != 0; ++n, item += subtable.itemSize) {
    if (n == kMaxEntries) return false;
    subtable.items.emplace_back(item, item + subtable.itemSize);
  }
  return AddSubtable(subtable, entry);
}

// A subtable by either form; a missing one (null) is an entry without controls.
bool ReadSubtable(const void *ref, HMODULE module, HelpWindowEntry &entry) {
  if (ref == nullptr) return true;
  if (std::optional<USHORT> id = ResourceIdOf(ref)) return ResourceSubtable(module, *id, entry);
  return MemorySubtable(static_cast<const USHORT *>(ref), entry);
}

std::optional<HelpTables> ResourceTables(USHORT id, HMODULE module) {
  std::span<const std::byte> bytes = FindResource(module, ResourceType::HelpTable, id);
  if (bytes.empty()) return std::nullopt;
  std::optional<std::vector<HelpTableEntry>> entries = DecodeHelpTable(bytes);
  if (!entries) return std::nullopt;
  HelpTables tables;
  for (const HelpTableEntry &e : *entries) {
    HelpWindowEntry entry;
    entry.idExtPanel = e.idExtPanel;
    if (e.subtableRef != 0) {
      // Inside a resource a subtable can only be named as another resource.
      if (HIUSHORT(e.subtableRef) != 0xFFFF) return std::nullopt;
      if (!ResourceSubtable(module, LOUSHORT(e.subtableRef), entry)) return std::nullopt;
    }
    tables.emplace(e.idAppWindow, std::move(entry));
  }
  return tables;
}

std::optional<HelpTables> MemoryTables(const HELPTABLE *table, HMODULE module) {
  HelpTables tables;
  for (std::size_t n = 0; table[n].idAppWindow != 0; ++n) {
    if (n == kMaxEntries) return std::nullopt;
    HelpWindowEntry entry;
    entry.idExtPanel = table[n].idExtPanel;
    if (!ReadSubtable(table[n].phstHelpSubTable, module, entry)) return std::nullopt;
    tables.emplace(table[n].idAppWindow, std::move(entry));
  }
  return tables;
}

bool IsTopOfTree(HWND hwnd) { return hwnd == NULLHANDLE || hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }

USHORT WindowId(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

}  // namespace

std::optional<HelpTables> ReadHelpTables(PHELPTABLE table, HMODULE module) {
  if (table == nullptr) return std::nullopt;
  if (std::optional<USHORT> id = ResourceIdOf(table)) return ResourceTables(*id, module);
  return MemoryTables(table, module);
}

USHORT PanelForFocus(const HelpTables &tables, HWND focus) {
  // Up the parents; a top-level window that the tables do not name hands the
  // request on to its owner, as an owned dialog's keys go to its owner.
  constexpr int kMaxOwners = 64;
  HWND start = focus;
  for (int owners = 0; !IsTopOfTree(start) && owners < kMaxOwners; ++owners) {
    HWND top = start;
    for (HWND window = start; !IsTopOfTree(window); window = WinQueryWindow(window, QW_PARENT)) {
      top = window;
      auto found = tables.find(WindowId(window));
      if (found == tables.end()) continue;
      const HelpWindowEntry &entry = found->second;
      for (HWND control = start; control != window; control = WinQueryWindow(control, QW_PARENT)) {
        auto panel = entry.controlPanels.find(WindowId(control));
        if (panel != entry.controlPanels.end()) return panel->second;
      }
      return entry.idExtPanel;
    }
    start = WinQueryWindow(top, QW_OWNER);
  }
  return 0;
}

}  // namespace pm
