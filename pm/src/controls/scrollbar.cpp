#include "controls/scrollbar.h"

#include "controls/control_paint.h"

#include <pm/gpi.h>

#include <algorithm>
#include <cstdint>

namespace pm {

namespace {

// A thumb never gets shorter than this many border widths, so that it can still be grabbed.
constexpr LONG kMinThumb = 8;

// A raised (or, pressed, sunken) bevel a border wide just inside rcl: the
// light edges top and left, the dark ones right and bottom, whole.
void Bevel(HPS hps, const RECTL &rcl, bool pressed) {
  const LONG u = BorderWidth();
  if (rcl.xRight - rcl.xLeft < 2 * u || rcl.yTop - rcl.yBottom < 2 * u) return;
  const LONG light = pressed ? SYSCLR_BUTTONDARK : SYSCLR_BUTTONLIGHT;
  const LONG dark = pressed ? SYSCLR_BUTTONLIGHT : SYSCLR_BUTTONDARK;
  RECTL left{rcl.xLeft, rcl.yBottom + u, rcl.xLeft + u, rcl.yTop};
  RECTL top{rcl.xLeft, rcl.yTop - u, rcl.xRight - u, rcl.yTop};
  RECTL right{rcl.xRight - u, rcl.yBottom, rcl.xRight, rcl.yTop};
  RECTL bottom{rcl.xLeft, rcl.yBottom, rcl.xRight, rcl.yBottom + u};
  WinFillRect(hps, &left, light);
  WinFillRect(hps, &top, light);
  WinFillRect(hps, &right, dark);
  WinFillRect(hps, &bottom, dark);
}

}  // namespace

// The position is clamped last because MaxPos reads the two fields set before it. With 50 items
// and 10 visible, it ends up within 0 to 40.
void ScrollBar::SetRange(LONG total, LONG visible, LONG pos) {
  total_ = std::max<LONG>(total, 0);
  visible_ = std::max<LONG>(visible, 1);
  pos_ = std::clamp<LONG>(pos, 0, MaxPos());
}

LONG ScrollBar::MaxPos() const { return std::max<LONG>(total_ - visible_, 0); }

LONG ScrollBar::Length() const {
  return std::max<LONG>(vertical_ ? rect_.yTop - rect_.yBottom : rect_.xRight - rect_.xLeft, 0);
}

LONG ScrollBar::Breadth() const {
  return std::max<LONG>(vertical_ ? rect_.xRight - rect_.xLeft : rect_.yTop - rect_.yBottom, 0);
}

// Limited to half the length so that the two arrows never overlap; a bar 16 across and 20 long
// gets arrows of 10 and no track.
LONG ScrollBar::ArrowLength() const { return std::min(Breadth(), Length() / 2); }

LONG ScrollBar::TrackLength() const { return std::max<LONG>(Length() - 2 * ArrowLength(), 0); }

LONG ScrollBar::ThumbLength() const {
  if (!Enabled()) return 0;
  LONG track = TrackLength();
  auto proportional = static_cast<LONG>(static_cast<std::int64_t>(track) * visible_ / total_);
  return std::min(track, std::max(proportional, kMinThumb * BorderWidth()));
}

// Spreads the positions over the free track, widening to 64 bits so that the product cannot
// overflow. With arrows of 16, 80 free and position 10 of 40, the thumb starts at 16 + 20 = 36.
LONG ScrollBar::ThumbStart() const {
  LONG free = TrackLength() - ThumbLength();
  LONG maxPos = MaxPos();
  if (maxPos == 0 || free <= 0) return ArrowLength();
  return ArrowLength() + static_cast<LONG>(static_cast<std::int64_t>(free) * pos_ / maxPos);
}

LONG ScrollBar::PosForThumbStart(LONG start) const {
  LONG free = TrackLength() - ThumbLength();
  if (free <= 0) return 0;
  std::int64_t offset = std::clamp<std::int64_t>(start - ArrowLength(), 0, free);
  // Adding half the divisor rounds to the nearest position: offset 20 of 80 free, with a MaxPos of
  // 40, gives (800 + 40) / 80 = 10.
  auto pos = static_cast<LONG>((offset * MaxPos() + free / 2) / free);
  return std::clamp<LONG>(pos, 0, MaxPos());
}

// y grows upwards, so a vertical bar counts down from its topmost pel, yTop - 1, which gives 0.
LONG ScrollBar::Along(POINTL ptl) const { return vertical_ ? rect_.yTop - 1 - ptl.y : ptl.x - rect_.xLeft; }

RECTL ScrollBar::Segment(LONG from, LONG to) const {
  if (vertical_) return RECTL{rect_.xLeft, rect_.yTop - to, rect_.xRight, rect_.yTop - from};
  return RECTL{rect_.xLeft + from, rect_.yBottom, rect_.xLeft + to, rect_.yTop};
}

RECTL ScrollBar::ThumbRect() const {
  LONG start = ThumbStart();
  return Segment(start, start + ThumbLength());
}

ScrollPart ScrollBar::HitTest(POINTL ptl) const {
  if (ptl.x < rect_.xLeft || ptl.x >= rect_.xRight || ptl.y < rect_.yBottom || ptl.y >= rect_.yTop) {
    return ScrollPart::None;
  }
  // The arrows are tested before Enabled, so they are still reported when there is nothing to
  // scroll.
  LONG along = Along(ptl);
  LONG arrow = ArrowLength();
  if (along < arrow) return ScrollPart::LineBack;
  if (along >= Length() - arrow) return ScrollPart::LineForward;
  if (!Enabled()) return ScrollPart::None;
  LONG start = ThumbStart();
  if (along < start) return ScrollPart::PageBack;
  if (along < start + ThumbLength()) return ScrollPart::Thumb;
  return ScrollPart::PageForward;
}

void ScrollBar::PaintArrow(HPS hps, const RECTL &rcl, bool back, bool pressed) const {
  RECTL face = rcl;
  WinFillRect(hps, &face, SYSCLR_BUTTONMIDDLE);
  Bevel(hps, rcl, pressed);
  // A triangle pointing away from the track, a third of the button in size.
  LONG cx = rcl.xRight - rcl.xLeft, cy = rcl.yTop - rcl.yBottom;
  LONG half = std::max<LONG>(std::min(cx, cy) / 4, 1);
  // A pressed arrow moves one pel right and down, along with its sunken bevel.
  LONG mx = rcl.xLeft + cx / 2 + (pressed ? 1 : 0), my = rcl.yBottom + cy / 2 - (pressed ? 1 : 0);
  POINTL tip, base1, base2;
  if (vertical_) {
    LONG dir = back ? 1 : -1;
    tip = {mx, my + dir * half};
    base1 = {mx - half * 2 + 1, my - dir * half};
    base2 = {mx + half * 2 - 1, my - dir * half};
  } else {
    LONG dir = back ? -1 : 1;
    tip = {mx + dir * half, my};
    base1 = {mx - dir * half, my - half * 2 + 1};
    base2 = {mx - dir * half, my + half * 2 - 1};
  }
  GpiSetColor(hps, Enabled() ? SYSCLR_WINDOWTEXT : SYSCLR_MENUDISABLEDTEXT);
  GpiBeginArea(hps, BA_BOUNDARY | BA_ALTERNATE);
  GpiMove(hps, &tip);
  GpiLine(hps, &base1);
  GpiLine(hps, &base2);
  GpiLine(hps, &tip);
  GpiEndArea(hps);
}

void ScrollBar::Paint(HPS hps, ScrollPart pressed) const {
  if (Length() <= 0 || Breadth() <= 0) return;
  RECTL trough = rect_;
  WinFillRect(hps, &trough, SYSCLR_SCROLLBAR);
  LONG arrow = ArrowLength();
  PaintArrow(hps, Segment(0, arrow), true, pressed == ScrollPart::LineBack);
  PaintArrow(hps, Segment(Length() - arrow, Length()), false, pressed == ScrollPart::LineForward);
  if (!Enabled()) return;
  RECTL thumb = ThumbRect();
  WinFillRect(hps, &thumb, SYSCLR_BUTTONMIDDLE);
  Bevel(hps, thumb, false);
}

}  // namespace pm
