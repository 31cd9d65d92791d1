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

void SetWindowDefaults(ContentModel &model) {
  model.SettingsGiven = 0;
  WINDOWDATA &layout = model.WindowData;
  static CHAR szDefaultTitle[] = "Information Notebook";
  layout.WindowTitle = szDefaultTitle;
  std::snprintf(layout.FontNameSize, FONTNAME_SIZE, "%s", "8.Helv.ISO.Bold");
  std::snprintf(layout.FontNameSmall, FONTNAME_SIZE, "%s", "8.Helv.ISO");
  std::snprintf(layout.FontNameLarge, FONTNAME_SIZE, "%s", "18.Helv.ISO.Bold");
  layout.WindowTemplateID = 1010;
  layout.MaxCx = 99;
  layout.MinCx = 35;
  layout.MaxCy = 99;
  layout.MinCy = 35;
  model.ClearIcons();
}

void FinishWindowSize(ContentModel &model) {
  WINDOWDATA &layout = model.WindowData;
  if (layout.Height > layout.MaxCy || layout.Height < layout.MinCy) {
    layout.Height = layout.MinCy;
  }
  if (layout.Width > layout.MaxCx || layout.Width < layout.MinCx) {
    layout.Width = layout.MinCx;
  }
  layout.FrameCx = PercentOf(layout.Width, ScreenX);
  layout.FrameCy = PercentOf(layout.Height, ScreenY);
  layout.FrameX = (ScreenX >> 1) - (layout.FrameCx >> 1);
  layout.FrameY = (ScreenY >> 1) - (layout.FrameCy >> 1);
  layout.MaxCy = PercentOf(layout.MaxCy, ScreenY);
  layout.MaxCx = PercentOf(layout.MaxCx, ScreenX);
  layout.MinCy = PercentOf(layout.MinCy, ScreenY);
  layout.MinCx = PercentOf(layout.MinCx, ScreenX);
}
