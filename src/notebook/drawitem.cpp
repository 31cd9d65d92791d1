// Painting one entry of an owner-drawn page list.
#include "notebook/drawitem.h"

#include "content/globals.h"
#include "dbcs/dbcs.h"
#include "draw/draw3d.h"

#include <pm/font.h>
#include <pm/gpi.h>
#include <pm/icon.h>

#include <cstring>

namespace {

// Moves the entry's rectangle far outside the list box.
constexpr LONG OFF_THE_LIST = 100000;

// Copies at most DRAWITEM_LINE_SIZE - 1 bytes of pString, never half of a
// double-byte character.
void CopyForSplitting(PSZ szWork, PCSZ pString) {
  const size_t len = mc_fitlen(pString, std::strlen(pString), DRAWITEM_LINE_SIZE - 1);
  std::memcpy(szWork, pString, len);
  szWork[len] = '\0';
}

// Appends words to sLine while their measured widths, one blank apart, stay
// below RectLen; returns the first word that did not fit, or nullptr.
PSZ FillLine(HPS hps, PSZ sLine, PSZ pWord, LONG SpaceLen, LONG RectLen) {
  std::strcpy(sLine, pWord);
  LONG TempLen = GetStringSize(hps, pWord);
  while ((pWord = mc_strtok(nullptr, " ")) != nullptr) {
    LONG TextLen = GetStringSize(hps, pWord);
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

void LineTo(HPS hps, LONG x, LONG y) {
  POINTL ptl{x, y};
  GpiLine(hps, &ptl);
}

void MoveTo(HPS hps, LONG x, LONG y) {
  POINTL ptl{x, y};
  GpiMove(hps, &ptl);
}

}  // namespace

void DrawItem(POWNERITEM pOwnerItem) {
  HPS hps = pOwnerItem->hps;
  ITEM_PTR item = reinterpret_cast<ITEM_PTR>(pOwnerItem->hItem);
  BOOL fSelected = pOwnerItem->fsState != 0;
  LONG IH = IconHeight;
  LONG Y = pOwnerItem->rclItem.yBottom;

  RECTL rclIcon{pOwnerItem->rclItem.xLeft, Y, pOwnerItem->rclItem.xLeft + IH + 10, pOwnerItem->rclItem.yTop};
  RECTL rclTextBox{rclIcon.xRight, Y, pOwnerItem->rclItem.xRight, pOwnerItem->rclItem.yTop};
  RECTL rclShadowBox{rclTextBox.xLeft + 5, Y + 5, rclTextBox.xRight - 5, pOwnerItem->rclItem.yTop - 5};

  WinFillRect(hps, &rclIcon, fSelected ? CLR_DARKGRAY : CLR_PALEGRAY);

  HPOINTER hPtr = item != nullptr ? item->hPtr.load(std::memory_order_acquire) : NULLHANDLE;
  WinDrawPointer(hps, 7, Y + 5, hPtr != NULLHANDLE ? hPtr : DefaultIcon, DP_NORMAL);

  GpiSetColor(hps, CLR_BLACK);
  MoveTo(hps, 4, Y + 2);
  LineTo(hps, IH + 9, Y + 2);
  LineTo(hps, IH + 9, Y + IH + 7);
  LineTo(hps, 4, Y + IH + 7);
  LineTo(hps, 4, Y + 2);

  GpiSetColor(hps, CLR_WHITE);
  MoveTo(hps, 5, Y + 4);
  LineTo(hps, IH + 7, Y + 4);
  LineTo(hps, IH + 7, Y + IH + 6);
  LineTo(hps, 5, Y + IH + 6);
  LineTo(hps, 5, Y + 4);

  GpiSetColor(hps, CLR_DARKGRAY);
  MoveTo(hps, 5, Y + 3);
  LineTo(hps, IH + 8, Y + 3);
  LineTo(hps, IH + 8, Y + IH + 5);
  LineTo(hps, 6, Y + IH + 5);
  LineTo(hps, 6, Y + 5);

  WinFillRect(hps, &rclTextBox, CLR_PALEGRAY);

  PSZ desc = item != nullptr && item->desc != nullptr ? item->desc : pEmptyString;
  BOOL Needtwo = GetStringSize(hps, desc) > rclShadowBox.xRight - rclShadowBox.xLeft;

  if (fSelected) {
    Draw3DFrame(hps, &rclShadowBox, TRUE, 1);
  } else {
    rclShadowBox.xLeft -= 2;
    rclShadowBox.xRight -= 2;
    rclShadowBox.yBottom += 2;
    rclShadowBox.yTop += 2;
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
  rclTop->xLeft = rclBottom->xLeft = rclSource->xLeft;
  rclTop->xRight = rclBottom->xRight = rclSource->xRight;
  rclTop->yBottom = middle;
  rclTop->yTop = rclSource->yTop - 2;
  rclBottom->yBottom = rclSource->yBottom + 4;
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
  return aptl[TXTBOX_CONCAT].x;
}
