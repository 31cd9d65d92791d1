// Owner-drawn entries of a page list: the entry's icon in a bevelled square
// at the left, its description in a box at the right that looks pressed in
// while the entry is selected, split over two lines by measured widths, a
// line that is still too long ending in an ellipsis.
#pragma once

#include <pm/listbox.h>
#include <pm/types.h>

// Size of each line of a split description and of the work copy; a longer
// description is cut to its first 1023 bytes before it is split.
inline constexpr int DRAWITEM_LINE_SIZE = 1024;

// Paints the whole entry, then moves rclItem out of the list box, so that
// the list box's own selection highlight changes nothing.
void DrawItem(POWNERITEM pOwnerItem);

// The upper and lower halves of rclSource in which the two lines are centred.
void DivideRect(PRECTL rclSource, PRECTL rclTop, PRECTL rclBottom);

// Splits pString into the words that fit on a top line of RectLen pels and
// the rest, one blank apart, for the bottom line, which is cut with an
// ellipsis when it is drawn; sTop and sBottom hold DRAWITEM_LINE_SIZE bytes
// each.
void DivideText(HPS hps, PSZ pString, PSZ sTop, PSZ sBottom, LONG RectLen);

// The advance width of szString in the current font of hps; 0 for a null
// string or when the text box cannot be queried.
LONG GetStringSize(HPS hps, PCSZ szString);
