/*
 * Resolves the symbolic names that a resource script may use in place of numbers. All names sit in
 * one constant table, which is searched from the front; styles, flags, parameter ids and dialog
 * ids share it without any check that a name suits the place where it is used. The parser combines
 * the values of names joined by '|' itself, so the table needs an extra row for a combination only
 * where that has a name of its own, as FCF_MINMAX, 0x30, has for 0x10 and 0x20 together.
 */
#include "rc_script.h"

#include <pm/accel.h>
#include <pm/button.h>
#include <pm/dialog.h>
#include <pm/font.h>
#include <pm/static.h>
#include <pm/win.h>

#include <array>
#include <utility>

namespace kvrc {

namespace {

// One row of the table. The name is a view of a string literal, which lasts as long as the
// program, so nothing is copied or built at run time.
struct Symbol {
  std::string_view name;
  ULONG value;
};

// Window, frame, control and text styles, accelerator flags and presentation
// parameters that templates name, by the platform's own constants where its
// headers have them.
constexpr Symbol kSymbols[] = {
    {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_PARENTCLIP", WS_PARENTCLIP}, {"WS_SAVEBITS", WS_SAVEBITS},
    {"WS_SYNCPAINT", WS_SYNCPAINT}, {"WS_MINIMIZED", WS_MINIMIZED}, {"WS_MAXIMIZED", WS_MAXIMIZED},
    {"WS_ANIMATE", WS_ANIMATE}, {"WS_GROUP", WS_GROUP}, {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MULTISELECT", WS_MULTISELECT},
    {"FS_ICON", 0x1}, {"FS_ACCELTABLE", 0x2}, {"FS_SHELLPOSITION", 0x4}, {"FS_TASKLIST", 0x8},
    {"FS_NOBYTEALIGN", 0x10}, {"FS_NOMOVEWITHOWNER", 0x20}, {"FS_SYSMODAL", 0x40},
    {"FS_DLGBORDER", 0x80}, {"FS_BORDER", 0x100}, {"FS_SCREENALIGN", 0x200},
    {"FS_MOUSEALIGN", 0x400}, {"FS_SIZEBORDER", 0x800},
    {"FCF_TITLEBAR", 0x1}, {"FCF_SYSMENU", 0x2}, {"FCF_MENU", 0x4}, {"FCF_SIZEBORDER", 0x8},
    {"FCF_MINBUTTON", 0x10}, {"FCF_MAXBUTTON", 0x20}, {"FCF_MINMAX", 0x30},
    {"FCF_VERTSCROLL", 0x40}, {"FCF_HORZSCROLL", 0x80}, {"FCF_DLGBORDER", 0x100},
    {"FCF_BORDER", 0x200}, {"FCF_SHELLPOSITION", 0x400}, {"FCF_TASKLIST", 0x800},
    {"FCF_NOBYTEALIGN", 0x1000}, {"FCF_NOMOVEWITHOWNER", 0x2000}, {"FCF_ICON", 0x4000},
    {"FCF_ACCELTABLE", 0x8000},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX}, {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_HELP", BS_HELP},
    {"BS_DEFAULT", BS_DEFAULT}, {"BS_NOPOINTERFOCUS", BS_NOPOINTERFOCUS},
    {"SS_TEXT", SS_TEXT}, {"SS_GROUPBOX", SS_GROUPBOX}, {"SS_ICON", SS_ICON},
    {"DT_LEFT", DT_LEFT}, {"DT_TOP", DT_TOP}, {"DT_QUERYEXTENT", DT_QUERYEXTENT}, {"DT_UNDERSCORE", DT_UNDERSCORE},
    {"DT_STRIKEOUT", DT_STRIKEOUT}, {"DT_TEXTATTRS", DT_TEXTATTRS}, {"DT_EXTERNALLEADING", DT_EXTERNALLEADING},
    {"DT_CENTER", DT_CENTER}, {"DT_RIGHT", DT_RIGHT}, {"DT_VCENTER", DT_VCENTER}, {"DT_BOTTOM", DT_BOTTOM},
    {"DT_HALFTONE", 0x1000}, {"DT_MNEMONIC", DT_MNEMONIC}, {"DT_WORDBREAK", DT_WORDBREAK},
    {"DT_ERASERECT", DT_ERASERECT},
    {"LS_MULTIPLESEL", 0x1}, {"LS_OWNERDRAW", 0x2}, {"LS_NOADJUSTPOS", 0x4},
    {"LS_HORZSCROLL", 0x8}, {"LS_EXTENDEDSEL", 0x10},
    {"AF_CHAR", AF_CHAR}, {"AF_VIRTUALKEY", AF_VIRTUALKEY}, {"AF_SCANCODE", AF_SCANCODE}, {"AF_SHIFT", AF_SHIFT},
    {"AF_CONTROL", AF_CONTROL}, {"AF_ALT", AF_ALT}, {"AF_LONEKEY", AF_LONEKEY},
    {"PP_FOREGROUNDCOLOR", PP_FOREGROUNDCOLOR}, {"PP_FOREGROUNDCOLORINDEX", PP_FOREGROUNDCOLORINDEX}, {"PP_BACKGROUNDCOLOR", PP_BACKGROUNDCOLOR},
    {"PP_BACKGROUNDCOLORINDEX", PP_BACKGROUNDCOLORINDEX}, {"PP_FONTNAMESIZE", PP_FONTNAMESIZE},
    {"DID_OK", DID_OK}, {"DID_CANCEL", DID_CANCEL},
};

}  // namespace

// The match is exact and depends on case: "ws_visible" is not found. On a miss value is left
// unchanged, so callers must test the result before using it; the parser reports an unknown symbol
// then. If a name were listed twice, the first row would win.
bool LookupSymbol(std::string_view name, ULONG &value) {
  for (const Symbol &s : kSymbols)
    if (s.name == name) {
      value = s.value;
      return true;
    }
  return false;
}

}  // namespace kvrc
