/*
 * Turns colour values into pels and maintains the logical colour table of a presentation space. A
 * value is tried as a fixed constant first, then as a negative system colour, and after that
 * either as a direct RGB value or as an index. Index lookups search the space's own entries before
 * the built-in sixteen. GpiCreateLogColorTable builds the new table and mode in local variables
 * and stores both only once the whole request is accepted, so a rejected call leaves the space
 * unchanged.
 */
#include "gpi/colors.h"

#include <pm/gpi.h>

#include <algorithm>
#include <array>

namespace pm {

namespace {

// The default scheme: pale grey dialogs and buttons with white and dark grey
// bevels, a dark blue active title bar, dark blue static text, pale yellow
// entry fields.
constexpr std::array<Pel, SYSCLR_CSYSCOLORS> kSystemColors = {
    0x808080,  // SHADOWHILITEBGND
    0xFFFFFF,  // SHADOWHILITEFGND
    0x808080,  // SHADOWTEXT
    0xFFFFCC,  // ENTRYFIELD
    0x808080,  // MENUDISABLEDTEXT
    0xFFFFFF,  // MENUHILITE
    0x808080,  // MENUHILITEBGND
    0xCCCCCC,  // PAGEBACKGROUND
    0xCCCCCC,  // FIELDBACKGROUND
    0xFFFFFF,  // BUTTONLIGHT
    0xCCCCCC,  // BUTTONMIDDLE
    0x808080,  // BUTTONDARK
    0x000000,  // BUTTONDEFAULT
    0x808080,  // TITLEBOTTOM
    0x808080,  // SHADOW
    0x000000,  // ICONTEXT
    0xCCCCCC,  // DIALOGBACKGROUND
    0xFFFFFF,  // HILITEFOREGROUND
    0x808080,  // HILITEBACKGROUND
    0xCCCCCC,  // INACTIVETITLETEXTBGND
    0x000080,  // ACTIVETITLETEXTBGND
    0x808080,  // INACTIVETITLETEXT
    0xFFFFFF,  // ACTIVETITLETEXT
    0x000000,  // OUTPUTTEXT
    0x000080,  // WINDOWSTATICTEXT
    0xCCCCCC,  // SCROLLBAR
    0x808080,  // BACKGROUND
    0x000080,  // ACTIVETITLE
    0xCCCCCC,  // INACTIVETITLE
    0xCCCCCC,  // MENU
    0xFFFFFF,  // WINDOW
    0x000000,  // WINDOWFRAME
    0x000000,  // MENUTEXT
    0x000000,  // WINDOWTEXT
    0xFFFFFF,  // TITLETEXT
    0xCCCCCC,  // ACTIVEBORDER
    0xCCCCCC,  // INACTIVEBORDER
    0xFFFFE0,  // APPWORKSPACE
    0xFFFFFF,  // HELPBACKGROUND
    0x000080,  // HELPTEXT
    0x008080,  // HELPHILITE
};

// The position in the array is the colour index. IndexColor answers the background and neutral
// indices from the system colours before it looks here.
constexpr std::array<Pel, 16> kDefaultTable = {
    0xFFFFFF,  // BACKGROUND: the window colour
    0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00,
    0x000000,  // NEUTRAL: the window text colour
    0x808080, 0x000080, 0x800000, 0x800080, 0x008000, 0x008080, 0x808000, 0xCCCCCC,
};

// The space's own entries are searched first, so an application can redefine even the background
// and neutral indices. An index that is neither defined there nor within 0 to 15 gives nullopt.
std::optional<Pel> IndexColor(const PsAttributes &attrs, LONG index) {
  auto it = std::find_if(attrs.colorTable.begin(), attrs.colorTable.end(),
                         [index](const LogColor &c) { return c.index == index; });
  if (it != attrs.colorTable.end()) return it->rgb;
  // Both system constants used here lie in the range SystemColor accepts, so the dereference
  // cannot meet nullopt.
  if (index == CLR_BACKGROUND) return *SystemColor(SYSCLR_WINDOW);
  if (index == CLR_NEUTRAL) return *SystemColor(SYSCLR_WINDOWTEXT);
  if (index >= 0 && index < static_cast<LONG>(kDefaultTable.size())) return kDefaultTable[index];
  return std::nullopt;
}

}  // namespace

std::optional<Pel> SystemColor(LONG sysclr) {
  if (sysclr < SYSCLR_SHADOWHILITEBGND || sysclr > SYSCLR_HELPHILITE) return std::nullopt;
  // The array follows the numeric order of the constants, so the distance from the lowest one is
  // the position: the entry field colour, three above it, gives element 3, 0xFFFFCC.
  return kSystemColors[static_cast<std::size_t>(sysclr - SYSCLR_SHADOWHILITEBGND)];
}

std::optional<Pel> ResolveColor(const PsAttributes &attrs, LONG color, ColorRole role) {
  // These special values must be matched before the sign test below, because they are negative too
  // and would otherwise be taken for system colours.
  switch (color) {
    case CLR_FALSE:
    case CLR_BLACK:
      return Pel{0};
    case CLR_TRUE:
    case CLR_WHITE:
      return Pel{0xFFFFFF};
    case CLR_DEFAULT:
      // The default colour goes through the index table even in RGB mode.
      return IndexColor(attrs, role == ColorRole::Foreground ? CLR_NEUTRAL : CLR_BACKGROUND);
    default:
      break;
  }
  if (color < 0) return SystemColor(color);
  // In RGB mode the value is the pel itself: 255 means 0x0000FF, pure blue. In index mode the same
  // 255 is nullopt unless the table defines that index.
  if (attrs.rgbMode) {
    if (color > 0xFFFFFF) return std::nullopt;
    return static_cast<Pel>(color);
  }
  return IndexColor(attrs, color);
}

// Callers get a pel even when the stored colour cannot be resolved: black here, white for the
// background.
Pel ForegroundPel(const PsAttributes &attrs) {
  return ResolveColor(attrs, attrs.color, ColorRole::Foreground).value_or(0);
}

Pel BackgroundPel(const PsAttributes &attrs) {
  return ResolveColor(attrs, attrs.backColor, ColorRole::Background).value_or(0xFFFFFF);
}

}  // namespace pm

LONG WinQuerySysColor(HWND, LONG clr, LONG) {
  std::optional<pm::Pel> pel = pm::SystemColor(clr);
  return pel ? static_cast<LONG>(*pel) : CLR_ERROR;
}

BOOL GpiCreateLogColorTable(HPS hps, ULONG flOptions, LONG lFormat, LONG lStart, LONG lCount, PLONG alTable) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || lCount < 0 || (lCount > 0 && !alTable)) return FALSE;
  pm::PsAttributes &a = ps->attrs;
  auto rgbValid = [](LONG v) { return v >= 0 && v <= 0xFFFFFF; };
  // Without LCOL_RESET the work starts from a copy of the present table, so indices the call does
  // not mention keep their colours.
  std::vector<pm::LogColor> table = (flOptions & LCOL_RESET) ? std::vector<pm::LogColor>{} : a.colorTable;
  bool rgbMode = (flOptions & LCOL_RESET) ? false : a.rgbMode;
  // Overwriting an existing entry keeps each index unique in the table; when a call names an index
  // twice, the later colour wins.
  auto set = [&table](LONG index, LONG rgb) {
    auto it = std::find_if(table.begin(), table.end(), [index](const pm::LogColor &c) { return c.index == index; });
    if (it != table.end()) it->rgb = static_cast<pm::Pel>(rgb);
    else table.push_back(pm::LogColor{index, static_cast<pm::Pel>(rgb)});
  };
  switch (lFormat) {
    case LCOLF_DEFAULT:
      table.clear();
      rgbMode = false;
      break;
    // The entries stay in the table while RGB mode is on, and a later switch back to index mode
    // finds them again. The array is not read for this format.
    case LCOLF_RGB:
      rgbMode = true;
      break;
    case LCOLF_CONSECRGB:
      // Subtracting from the maximum keeps the test itself from overflowing. A start of 10 with a
      // count of 3 sets indices 10, 11 and 12.
      if (lStart < 0 || lStart > 0x7FFFFFFF - lCount) return FALSE;
      for (LONG i = 0; i < lCount; ++i) {
        if (!rgbValid(alTable[i])) return FALSE;
        set(lStart + i, alTable[i]);
      }
      rgbMode = false;
      break;
    case LCOLF_INDRGB:
      // The array holds index and colour in turn, so a count of 4 defines two entries and an odd
      // count is refused.
      if (lCount % 2 != 0) return FALSE;
      for (LONG i = 0; i < lCount; i += 2) {
        if (alTable[i] < 0 || !rgbValid(alTable[i + 1])) return FALSE;
        set(alTable[i], alTable[i + 1]);
      }
      rgbMode = false;
      break;
    default:
      return FALSE;
  }
  a.colorTable = std::move(table);
  a.rgbMode = rgbMode;
  return TRUE;
}

// The foreground role makes CLR_DEFAULT report the neutral colour, not the background.
LONG GpiQueryRGBColor(HPS hps, ULONG, LONG lColorIndex) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps) return CLR_ERROR;
  std::optional<pm::Pel> pel = pm::ResolveColor(ps->attrs, lColorIndex, pm::ColorRole::Foreground);
  return pel ? static_cast<LONG>(*pel) : CLR_ERROR;
}
