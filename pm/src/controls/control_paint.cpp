#include "controls/control_paint.h"

#include "base/screen.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/win.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace pm {

LONG ControlColour(HWND hwnd, ULONG ppRgb, ULONG ppIndex, LONG sysColour) {
  ULONG found = 0;
  LONG rgb = 0;
  if (WinQueryPresParam(hwnd, ppRgb, ppIndex, &found, sizeof rgb, &rgb, QPF_ID2COLORINDEX) == sizeof rgb)
    return rgb & 0xFFFFFF;
  return WinQuerySysColor(HWND_DESKTOP, sysColour, 0);
}

void UseRgbColours(HPS hps) { GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr); }

namespace {

struct TextLine {
  LONG start;
  LONG count;
  bool last;  // the last line shown, holding the rest of the text
};

// Flags passed on for each line of a broken text; the vertical ones stay out because the block's
// top is computed beforehand.
constexpr ULONG kAlignFlags = DT_LEFT | DT_CENTER | DT_RIGHT | DT_MNEMONIC;

}  // namespace

void DrawControlText(HPS hps, const char *text, RECTL rect, LONG colour, ULONG flags) {
  if (!text) return;
  const LONG length = static_cast<LONG>(std::strlen(text));
  if (!(flags & DT_WORDBREAK)) {
    WinDrawText(hps, length, const_cast<PCH>(text), &rect, colour, 0, (flags & ~DT_ERASERECT) | DT_ELLIPSIS);
    return;
  }
  FONTMETRICS metrics{};
  GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
  const LONG lineHeight = metrics.lMaxBaselineExt > 0 ? metrics.lMaxBaselineExt : 1;
  const LONG height = rect.yTop - rect.yBottom;
  // As many lines as fit whole, and at least one; the last of them takes the
  // rest of the text, cut with an ellipsis where it is too long.
  const LONG room = std::max<LONG>(height / lineHeight, 1);
  std::vector<TextLine> lines;
  for (LONG start = 0; start < length;) {
    RECTL probe = rect;
    LONG used = WinDrawText(hps, length - start, const_cast<PCH>(text + start), &probe, colour, 0,
                            DT_QUERYEXTENT | DT_WORDBREAK | (flags & DT_MNEMONIC));
    // A word wider than the control is shown cut rather than lost.
    if (used <= 0) used = length - start;
    if (start + used < length && static_cast<LONG>(lines.size()) + 1 == room) {
      lines.push_back(TextLine{start, length - start, true});
      break;
    }
    lines.push_back(TextLine{start, used, false});
    start += used;
  }
  const LONG block = static_cast<LONG>(lines.size()) * lineHeight;
  LONG top = rect.yTop;
  if (flags & DT_BOTTOM)
    top = rect.yBottom + block;
  else if (flags & DT_VCENTER)
    top = rect.yTop - ((height - block) >> 1);
  // A block taller than the control keeps its last line's descent.
  if (block > height) top = rect.yBottom + block;
  for (const TextLine &line : lines) {
    RECTL lineRect{rect.xLeft, top - lineHeight, rect.xRight, top};
    const ULONG lineFlags = (flags & kAlignFlags) | DT_TOP | (line.last ? DT_ELLIPSIS : 0);
    WinDrawText(hps, line.count, const_cast<PCH>(text + line.start), &lineRect, colour, 0, lineFlags);
    top -= lineHeight;
  }
}

void DrawFocusFrame(HPS hps, const RECTL &rect, LONG colour) {
  if (rect.xRight <= rect.xLeft || rect.yTop <= rect.yBottom) return;
  // A dot is a pel at the display's scale, a square of pels at larger ones.
  const LONG d = DisplayScale();
  auto dot = [&](LONG x, LONG y) {
    RECTL pel{x, y, std::min(x + d, rect.xRight), std::min(y + d, rect.yTop)};
    WinFillRect(hps, &pel, colour);
  };
  for (LONG x = rect.xLeft; x < rect.xRight; x += 2 * d) {
    dot(x, rect.yBottom);
    dot(x, std::max(rect.yBottom, rect.yTop - d));
  }
  for (LONG y = rect.yBottom; y < rect.yTop; y += 2 * d) {
    dot(rect.xLeft, y);
    dot(std::max(rect.xLeft, rect.xRight - d), y);
  }
}

namespace {

// a / b rounded down, for any sign of a (b > 0).
LONG FloorDiv(LONG a, LONG b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

void HalftoneRect(HPS hps, const RECTL &rect, LONG colour, LONG cell) {
  cell = std::max<LONG>(cell, 1);
  // The squares whose column and row add up to an even number, cut to rect.
  for (LONG row = FloorDiv(rect.yBottom, cell); row * cell < rect.yTop; ++row) {
    const LONG y0 = std::max(row * cell, rect.yBottom), y1 = std::min((row + 1) * cell, rect.yTop);
    LONG column = FloorDiv(rect.xLeft, cell);
    if ((column + row) & 1) ++column;
    for (; column * cell < rect.xRight; column += 2) {
      RECTL square{std::max(column * cell, rect.xLeft), y0, std::min((column + 1) * cell, rect.xRight), y1};
      WinFillRect(hps, &square, colour);
    }
  }
}

LONG BorderWidth() { return std::max<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER), 1); }

// Only the first tilde counts: "Sa~ve" matches both v and V.
bool IsMnemonicOf(const char *text, USHORT character) {
  if (!text || character == 0 || character > 0xFF) return false;
  const char *tilde = std::strchr(text, '~');
  if (!tilde || tilde[1] == '\0') return false;
  return std::tolower(static_cast<unsigned char>(tilde[1])) == std::tolower(static_cast<int>(character));
}

}  // namespace pm
