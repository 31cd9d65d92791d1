/*
 * Fills WindowData with defaults before parsing and turns its percentages into pixels afterwards.
 * In between, the text parser overwrites fields and sets bits in SettingsGiven. FinishWindowSize
 * must run once per SetWindowDefaults, because it replaces the percentage limits with pixel
 * values.
 */
#include "content/settings.h"

#include <cstdint>
#include <cstdio>

#include "content/globals.h"

namespace {

// Percent of a screen extent in pixels, with the wrap-around of the 32-bit
// product the sizes have always been computed with, but without overflowing.
LONG PercentOf(LONG percent, LONG extent) {
  // Multiplied unsigned because signed overflow is undefined; the cast back comes before the
  // division, so a negative product keeps its sign. 35 percent of 1024 gives 35840 / 100 = 358.
  auto product = static_cast<std::uint32_t>(percent) * static_cast<std::uint32_t>(extent);
  return static_cast<LONG>(product) / 100;
}

}  // namespace

ULONG SettingsGiven = 0;

void SetWindowDefaults() {
  SettingsGiven = 0;
  static CHAR szDefaultTitle[] = "Information Notebook";
  WindowData.WindowTitle = szDefaultTitle;
  std::snprintf(WindowData.FontNameSize, FONTNAME_SIZE, "%s", "8.Helv.ISO.Bold");
  std::snprintf(WindowData.FontNameSmall, FONTNAME_SIZE, "%s", "8.Helv.ISO");
  std::snprintf(WindowData.FontNameLarge, FONTNAME_SIZE, "%s", "18.Helv.ISO.Bold");
  WindowData.WindowTemplateID = 1010;
  WindowData.MaxCx = 99;
  WindowData.MinCx = 35;
  WindowData.MaxCy = 99;
  WindowData.MinCy = 35;
  top_icon_ptr = nullptr;
}

void FinishWindowSize() {
  // With limits 35 and 99, a height of 100 becomes 35, not 99.
  if (WindowData.Height > WindowData.MaxCy || WindowData.Height < WindowData.MinCy) {
    WindowData.Height = WindowData.MinCy;
  }
  if (WindowData.Width > WindowData.MaxCx || WindowData.Width < WindowData.MinCx) {
    WindowData.Width = WindowData.MinCx;
  }
  WindowData.FrameCx = PercentOf(WindowData.Width, ScreenX);
  WindowData.FrameCy = PercentOf(WindowData.Height, ScreenY);
  WindowData.FrameX = (ScreenX >> 1) - (WindowData.FrameCx >> 1);
  WindowData.FrameY = (ScreenY >> 1) - (WindowData.FrameCy >> 1);
  WindowData.MaxCy = PercentOf(WindowData.MaxCy, ScreenY);
  WindowData.MaxCx = PercentOf(WindowData.MaxCx, ScreenX);
  WindowData.MinCy = PercentOf(WindowData.MinCy, ScreenY);
  WindowData.MinCx = PercentOf(WindowData.MinCx, ScreenX);
}
