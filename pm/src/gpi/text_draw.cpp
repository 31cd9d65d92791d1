// WinDrawText and GpiCharStringAt: text drawn on a presentation space in its
// font, colours and clipping, decoded from the process code page.
#include "gpi/colors.h"
#include "gpi/ps.h"
#include "gpi/text_decode.h"
#include "gpi/text_format.h"
#include "gpi/text_layout.h"
#include "gpi/text_render.h"

#include <pm/font.h>
#include <pm/gpi.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// The result only views target.clip, so the DrawTarget must outlive it. Callers therefore keep
// theirs in a named local.
pm::TextTarget TextTargetOf(const pm::DrawTarget &target) {
  return pm::TextTarget{target.surface, target.origin, std::span<const RECTL>(target.clip), target.clipAll};
}

// Tells the presentation space's owner which surface pels may have changed.
void ReportDamage(const pm::PresSpace &ps, const pm::TextTarget &target, const RECTL &area) {
  // The owner gets one call with the smallest surface rectangle around all visible parts, which
  // may include pels between them. Nothing is reported when clipping hides the whole area.
  if (!ps.damaged) return;
  std::vector<RECTL> parts = pm::VisibleRects(target, area, nullptr);
  if (parts.empty()) return;
  RECTL all = parts.front();
  for (const RECTL &r : parts) {
    all = RECTL{std::min(all.xLeft, r.xLeft), std::min(all.yBottom, r.yBottom), std::max(all.xRight, r.xRight),
                std::max(all.yTop, r.yTop)};
  }
  ps.damaged(all);
}

}  // namespace

LONG WinDrawText(HPS hps, LONG cchText, PCH lpchText, PRECTL prcl, LONG clrFore, LONG clrBack, ULONG flCmd) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !prcl || !lpchText || cchText < -1) return 0;
  std::size_t length = cchText == -1 ? std::strlen(lpchText) : static_cast<std::size_t>(cchText);
  std::vector<pm::DecodedChar> chars = pm::DecodeProcessText(std::string_view(lpchText, length));
  const auto bytes = static_cast<std::uint32_t>(length);
  if (flCmd & DT_QUERYEXTENT) return pm::FormatText(nullptr, ps->attrs.font, chars, bytes, *prcl, {}, flCmd);
  if (ps->record) ps->record->texts.emplace_back(lpchText, length);

  std::optional<pm::Pel> fore, back;
  if (flCmd & DT_TEXTATTRS) {
    fore = pm::ForegroundPel(ps->attrs);
    back = pm::BackgroundPel(ps->attrs);
  } else {
    fore = pm::ResolveColor(ps->attrs, clrFore, pm::ColorRole::Foreground);
    back = pm::ResolveColor(ps->attrs, clrBack, pm::ColorRole::Background);
  }
  if (!fore || !back) return 0;

  pm::DrawTarget drawTarget = pm::CurrentTarget(*ps);
  pm::TextTarget target = TextTargetOf(drawTarget);
  const RECTL bound = *prcl;
  LONG drawn = pm::FormatText(&target, ps->attrs.font, chars, bytes, *prcl, {*fore, *back}, flCmd);
  ReportDamage(*ps, target, bound);
  return drawn;
}

LONG GpiCharStringAt(HPS hps, PPOINTL pptlPoint, LONG lCount, PCH pchString) {
  pm::PresSpace *ps = pm::FindPresSpace(hps);
  if (!ps || !pptlPoint || lCount < 0 || (lCount > 0 && !pchString)) return GPI_ERROR;
  if (ps->record && lCount > 0) ps->record->texts.emplace_back(pchString, static_cast<std::size_t>(lCount));
  const pm::FontState &font = ps->attrs.font;
  const pm::FontMetricsData &m = font.Metrics();
  std::vector<pm::DecodedChar> chars =
      pm::DecodeProcessText(std::string_view(pchString ? pchString : "", static_cast<std::size_t>(lCount)));
  pm::TextRun run = pm::LayOutText(font.Current(), chars);
  const POINTL at = *pptlPoint;
  const LONG end = static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t{at.x} + run.advance, INT32_MIN, INT32_MAX));

  pm::DrawTarget drawTarget = pm::CurrentTarget(*ps);
  pm::TextTarget target = TextTargetOf(drawTarget);
  // The character box: where an overpainting background goes, and the lines.
  auto offset = [&](LONG by) {
    return static_cast<LONG>(std::clamp<std::int64_t>(std::int64_t{at.y} + by, INT32_MIN, INT32_MAX));
  };
  const RECTL cell{at.x, offset(-m.descender), end, offset(m.ascender)};
  if (ps->attrs.backMix == BM_OVERPAINT) pm::FillTextRect(target, cell, pm::BackgroundPel(ps->attrs), nullptr);
  const pm::Pel colour = pm::ForegroundPel(ps->attrs);
  pm::DrawTextRun(target, run, at, colour, nullptr);
  auto line = [&](LONG top) {
    pm::FillTextRect(target, RECTL{at.x, offset(top - m.underlineThickness), end, offset(top)}, colour, nullptr);
  };
  const LONG half = (m.underlineThickness + 1) / 2;
  if (font.Request().underscore) line(-m.underlinePosition + half);
  if (font.Request().strikeout) line(m.strikeoutPosition + half);

  RECTL ink = pm::InkBoxOf(run, at);
  RECTL area{std::min(cell.xLeft, ink.xLeft), std::min(cell.yBottom, ink.yBottom), std::max(cell.xRight, ink.xRight),
             std::max(cell.yTop, ink.yTop)};
  ReportDamage(*ps, target, area);
  ps->attrs.position = POINTL{end, at.y};
  return GPI_OK;
}
