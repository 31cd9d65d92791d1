// A scroll bar drawn inside a control: arrows at both ends, a trough for
// paging and a thumb whose length and place show the visible part of the
// range. The control owns the input; this class does the geometry, the hit
// testing, the thumb arithmetic and the drawing.
#pragma once

#include <pm/types.h>

namespace pm {

enum class ScrollPart { None, LineBack, LineForward, PageBack, PageForward, Thumb };

class ScrollBar {
 public:
  explicit ScrollBar(bool vertical) : vertical_(vertical) {}

  void SetRect(const RECTL &rcl) { rect_ = rcl; }
  const RECTL &Rect() const { return rect_; }
  // total items of which visible show at once, the first shown at pos.
  void SetRange(LONG total, LONG visible, LONG pos);
  LONG Pos() const { return pos_; }
  LONG MaxPos() const;
  bool Enabled() const { return MaxPos() > 0; }

  ScrollPart HitTest(POINTL ptl) const;
  RECTL ThumbRect() const;
  // Along the bar from its back end (the top, or the left): where the mouse
  // grabbed the thumb, and the position a drag to along gives.
  LONG Along(POINTL ptl) const;
  LONG ThumbStart() const;
  LONG PosForThumbStart(LONG start) const;

  // pressed is drawn pushed in.
  void Paint(HPS hps, ScrollPart pressed) const;

 private:
  LONG Length() const;     // along the bar
  LONG Breadth() const;    // across the bar
  LONG ArrowLength() const;
  LONG TrackLength() const;
  LONG ThumbLength() const;
  RECTL Segment(LONG from, LONG to) const;  // a piece of the bar, along-coordinates
  void PaintArrow(HPS hps, const RECTL &rcl, bool back, bool pressed) const;

  bool vertical_;
  RECTL rect_{0, 0, 0, 0};
  LONG total_ = 0;
  LONG visible_ = 0;
  LONG pos_ = 0;
};

}  // namespace pm
