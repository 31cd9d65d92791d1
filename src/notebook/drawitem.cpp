// Painting one entry of an owner-drawn page list.
#include "notebook/drawitem.h"

#include "content/globals.h"
#include "dbcs/dbcs.h"
#include "draw/draw3d.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/icon.h>
#include <pm/win.h>

#include <cstring>

namespace {

// Moves the entry's rectangle far outside the list box.
constexpr LONG OFF_THE_LIST = 100000;

// Copies at most DRAWITEM_LINE_SIZE - 1 bytes of pString, never half of a
// double-byte character.
void CopyForSplitting(PSZ szWork, PCSZ pString) {
  // The limit leaves one byte of szWork for the terminator, so at most 1023 bytes are copied.
  const size_t len = mc_fitlen(pString, std::strlen(pString), DRAWITEM_LINE_SIZE - 1);
  std::memcpy(szWork, pString, len);
  szWork[len] = '\0';
}

// Appends words to sLine while their measured widths, one blank apart, stay
// below RectLen; returns the first word that did not fit, or nullptr.
PSZ FillLine(HPS hps, PSZ sLine, PSZ pWord, LONG SpaceLen, LONG RectLen) {
  // The first word is copied without a width test, so a line takes at least one word even when
  // that word alone is wider than RectLen.
  std::strcpy(sLine, pWord);
  LONG TempLen = GetStringSize(hps, pWord);
  // This continues the split that DivideText began with its first mc_strtok call, so no other
  // string may be split between that call and the end of the second FillLine.
  while ((pWord = mc_strtok(nullptr, " ")) != nullptr) {
    LONG TextLen = GetStringSize(hps, pWord);
    // A width equal to RectLen no longer fits: with 60 used, a blank of 5, a word of 35 and
    // RectLen 100, 100 >= 100 ends the line. The word has already been taken from the split, so it
    // is handed back to start the next line.
    if (TempLen + SpaceLen + TextLen >= RectLen) return pWord;
    std::strcat(sLine, " ");
    std::strcat(sLine, pWord);
    TempLen += SpaceLen + TextLen;
  }
  return nullptr;
}

// Puts pWord and every word after it into sLine, one blank apart.
void TakeTheRest(PSZ sLine, PSZ pWord) {
  std::strcpy(sLine, pWord);
  while ((pWord = mc_strtok(nullptr, " ")) != nullptr) {
    std::strcat(sLine, " ");
    std::strcat(sLine, pWord);
  }
}

// A line from (x1, y1) to (x2, y2), both ends included, across or up, lBorder
// pels wide: the pels from each point up and to the right.
void BorderLine(HPS hps, LONG x1, LONG y1, LONG x2, LONG y2, LONG lBorder, LONG lColor) {
  RECTL rcl;
  rcl.xLeft = x1 < x2 ? x1 : x2;
  rcl.yBottom = y1 < y2 ? y1 : y2;
  rcl.xRight = (x1 < x2 ? x2 : x1) + lBorder;
  rcl.yTop = (y1 < y2 ? y2 : y1) + lBorder;
  WinFillRect(hps, &rcl, lColor);
}

}  // namespace

void DrawItem(POWNERITEM pOwnerItem) {
  HPS hps = pOwnerItem->hps;
  ITEM_PTR item = reinterpret_cast<ITEM_PTR>(pOwnerItem->hItem);
  BOOL fSelected = pOwnerItem->fsState != 0;
  LONG IH = IconHeight;
  LONG Y = pOwnerItem->rclItem.yBottom;
  // The gaps and lines are a pel at the smaller scales and a border wide at
  // larger ones, as the icon is larger.
  LONG B = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
  if (B < 1) B = 1;

  RECTL rclIcon{pOwnerItem->rclItem.xLeft, Y, pOwnerItem->rclItem.xLeft + IH + 10 * B, pOwnerItem->rclItem.yTop};
  RECTL rclTextBox{rclIcon.xRight, Y, pOwnerItem->rclItem.xRight, pOwnerItem->rclItem.yTop};
  RECTL rclShadowBox{rclTextBox.xLeft + 5 * B, Y + 5 * B, rclTextBox.xRight - 5 * B, pOwnerItem->rclItem.yTop - 5 * B};

  WinFillRect(hps, &rclIcon, fSelected ? CLR_DARKGRAY : CLR_PALEGRAY);

  HPOINTER hPtr = item != nullptr ? item->hPtr.load(std::memory_order_acquire) : NULLHANDLE;
  WinDrawPointer(hps, 7 * B, Y + 5 * B, hPtr != NULLHANDLE ? hPtr : DefaultIcon, DP_NORMAL);

  // A black frame round the icon, white inside it at the top and left, dark
  // grey below and at the right: a button pressed in.
  BorderLine(hps, 4 * B, Y + 2 * B, IH + 9 * B, Y + 2 * B, B, CLR_BLACK);
  BorderLine(hps, IH + 9 * B, Y + 2 * B, IH + 9 * B, Y + IH + 7 * B, B, CLR_BLACK);
  BorderLine(hps, 4 * B, Y + IH + 7 * B, IH + 9 * B, Y + IH + 7 * B, B, CLR_BLACK);
  BorderLine(hps, 4 * B, Y + 2 * B, 4 * B, Y + IH + 7 * B, B, CLR_BLACK);

  BorderLine(hps, 5 * B, Y + 4 * B, IH + 7 * B, Y + 4 * B, B, CLR_WHITE);
  BorderLine(hps, IH + 7 * B, Y + 4 * B, IH + 7 * B, Y + IH + 6 * B, B, CLR_WHITE);
  BorderLine(hps, 5 * B, Y + IH + 6 * B, IH + 7 * B, Y + IH + 6 * B, B, CLR_WHITE);
  BorderLine(hps, 5 * B, Y + 4 * B, 5 * B, Y + IH + 6 * B, B, CLR_WHITE);

  BorderLine(hps, 5 * B, Y + 3 * B, IH + 8 * B, Y + 3 * B, B, CLR_DARKGRAY);
  BorderLine(hps, IH + 8 * B, Y + 3 * B, IH + 8 * B, Y + IH + 5 * B, B, CLR_DARKGRAY);
  BorderLine(hps, 6 * B, Y + IH + 5 * B, IH + 8 * B, Y + IH + 5 * B, B, CLR_DARKGRAY);
  BorderLine(hps, 6 * B, Y + 5 * B, 6 * B, Y + IH + 5 * B, B, CLR_DARKGRAY);

  WinFillRect(hps, &rclTextBox, CLR_PALEGRAY);

  PSZ desc = item != nullptr && item->desc != nullptr ? item->desc : pEmptyString;
  BOOL Needtwo = GetStringSize(hps, desc) > rclShadowBox.xRight - rclShadowBox.xLeft;

  if (fSelected) {
    Draw3DFrame(hps, &rclShadowBox, TRUE, static_cast<SHORT>(B));
  } else {
    rclShadowBox.xLeft -= 2 * B;
    rclShadowBox.xRight -= 2 * B;
    rclShadowBox.yBottom += 2 * B;
    rclShadowBox.yTop += 2 * B;
  }

  // A line too long for its box keeps its beginning and ends in an ellipsis.
  const ULONG flText = DT_CENTER | DT_VCENTER | DT_ELLIPSIS;
  if (!Needtwo) {
    WinDrawText(hps, -1, desc, &rclShadowBox, CLR_BLUE, CLR_PALEGRAY, flText);
  } else {
    RECTL rclTop, rclBottom;
    CHAR Top[DRAWITEM_LINE_SIZE];
    CHAR Bottom[DRAWITEM_LINE_SIZE];
    DivideRect(&rclShadowBox, &rclTop, &rclBottom);
    DivideText(hps, desc, Top, Bottom, rclShadowBox.xRight - rclShadowBox.xLeft);
    WinDrawText(hps, -1, Top, &rclTop, CLR_BLUE, CLR_PALEGRAY, flText);
    WinDrawText(hps, -1, Bottom, &rclBottom, CLR_BLUE, CLR_PALEGRAY, flText);
  }

  pOwnerItem->rclItem.xLeft = OFF_THE_LIST;
  pOwnerItem->rclItem.xRight = OFF_THE_LIST;
}

void DivideRect(PRECTL rclSource, PRECTL rclTop, PRECTL rclBottom) {
  LONG middle = (rclSource->yTop + rclSource->yBottom) >> 1;
  LONG B = WinQuerySysValue(HWND_DESKTOP, SV_CYBORDER);
  if (B < 1) B = 1;
  rclTop->xLeft = rclBottom->xLeft = rclSource->xLeft;
  rclTop->xRight = rclBottom->xRight = rclSource->xRight;
  rclTop->yBottom = middle;
  rclTop->yTop = rclSource->yTop - 2 * B;
  rclBottom->yBottom = rclSource->yBottom + 4 * B;
  rclBottom->yTop = middle;
}

void DivideText(HPS hps, PSZ pString, PSZ sTop, PSZ sBottom, LONG RectLen) {
  CHAR szWork[DRAWITEM_LINE_SIZE];
  LONG SpaceLen = GetStringSize(hps, " ");

  sTop[0] = '\0';
  sBottom[0] = '\0';
  CopyForSplitting(szWork, pString);

  PSZ pWord = mc_strtok(szWork, " ");
  if (pWord == nullptr) return;
  pWord = FillLine(hps, sTop, pWord, SpaceLen, RectLen);
  if (pWord == nullptr) return;
  TakeTheRest(sBottom, pWord);
}

LONG GetStringSize(HPS hps, PCSZ szString) {
  if (szString == nullptr) return 0;
  POINTL aptl[TXTBOX_COUNT] = {};
  if (!GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(szString)), const_cast<PCH>(szString), TXTBOX_COUNT, aptl))
    return 0;
  // The concatenation point is where a following string would start, so it counts trailing blanks,
  // which the corners of the box need not do. DivideText relies on this to measure a single blank.
  return aptl[TXTBOX_CONCAT].x;
}
