// The font of a presentation space. Every presentation space carries a
// FontState; a window's presentation space gets the window's font
// presentation parameter ("8.Helv.ISO.Bold") through SelectFontByName.
#pragma once

#include "gpi/font_engine.h"
#include "gpi/font_name.h"

#include <pm/types.h>

#include <memory>
#include <string_view>

namespace pm {

// The name every presentation space starts with.
inline constexpr const char *kDefaultFontNameSize = "8.Helv";

// Fonts are rendered at the display's resolution: 120 dpi on screens of
// 1024 x 768 pels and more, 96 dpi on smaller ones, times the display's scale.
LONG FontResolutionForScreen(LONG screenCx, LONG screenCy);

// The resolution used for fonts selected from now on: that of the configured
// screen until a screen size is set here.
void SetFontScreenSize(LONG screenCx, LONG screenCy);
LONG CurrentFontResolution();

// Copies cheaply: presentation-space save and restore copy it whole.
class FontState {
 public:
  // The realized font, made on first use (the default font when none was selected).
  const Font &Current() const;
  const FontMetricsData &Metrics() const { return MetricsOf(Current()); }
  const FontRequest &Request() const { return request_; }

  // Replaces the font; the resolution is the current one.
  void Select(const FontRequest &request);

 private:
  FontRequest request_;
  mutable std::shared_ptr<const Font> font_;
};

// Gives the state the font named by nameSize. A string that is not a font
// name leaves the state as it was and answers false.
bool SelectFontByName(FontState &state, std::string_view nameSize);

}  // namespace pm
