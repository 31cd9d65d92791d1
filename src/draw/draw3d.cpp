#include "draw/draw3d.h"

void Draw3DFrame(HPS hps, PRECTL ptlRect, BOOL fIn, SHORT sSizeShadow)
{
    RECTL rectlInside;
    POINTL aptlBorder[6];
    LONG lTLColor;
    LONG lBRColor;
    LONG lShadow = sSizeShadow;

    if (fIn) {
        lTLColor = SYSCLR_BUTTONDARK;
        lBRColor = SYSCLR_BUTTONLIGHT;
    } else {
        lTLColor = SYSCLR_BUTTONLIGHT;
        lBRColor = SYSCLR_BUTTONDARK;
    }

    rectlInside.xLeft = ptlRect->xLeft + lShadow;
    rectlInside.yBottom = ptlRect->yBottom + lShadow;
    rectlInside.xRight = ptlRect->xRight - lShadow;
    rectlInside.yTop = ptlRect->yTop - lShadow;

    GpiSavePS(hps);

    /* top and left bevel */
    aptlBorder[0].x = ptlRect->xLeft;      aptlBorder[0].y = ptlRect->yTop;
    aptlBorder[1].x = ptlRect->xRight;     aptlBorder[1].y = ptlRect->yTop;
    aptlBorder[2].x = rectlInside.xRight;  aptlBorder[2].y = rectlInside.yTop;
    aptlBorder[3].x = rectlInside.xLeft;   aptlBorder[3].y = rectlInside.yTop;
    aptlBorder[4].x = rectlInside.xLeft;   aptlBorder[4].y = rectlInside.yBottom;
    aptlBorder[5].x = ptlRect->xLeft;      aptlBorder[5].y = ptlRect->yBottom;
    GpiSetColor(hps, lTLColor);
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE | BA_INCL);
    GpiMove(hps, &aptlBorder[0]);
    GpiPolyLine(hps, 5, &aptlBorder[1]);
    GpiEndArea(hps);

    /* bottom and right bevel, drawn over the shared diagonals */
    aptlBorder[0].x = ptlRect->xLeft;      aptlBorder[0].y = ptlRect->yBottom;
    aptlBorder[1].x = rectlInside.xLeft;   aptlBorder[1].y = rectlInside.yBottom;
    aptlBorder[2].x = rectlInside.xRight;  aptlBorder[2].y = rectlInside.yBottom;
    aptlBorder[3].x = rectlInside.xRight;  aptlBorder[3].y = rectlInside.yTop;
    aptlBorder[4].x = ptlRect->xRight;     aptlBorder[4].y = ptlRect->yTop;
    aptlBorder[5].x = ptlRect->xRight;     aptlBorder[5].y = ptlRect->yBottom;
    GpiSetColor(hps, lBRColor);
    GpiBeginArea(hps, BA_NOBOUNDARY | BA_ALTERNATE | BA_INCL);
    GpiMove(hps, &aptlBorder[0]);
    GpiPolyLine(hps, 5, &aptlBorder[1]);
    GpiEndArea(hps);

    GpiRestorePS(hps, -1);
}
