#include "rc_script.h"

#include <array>
#include <utility>

namespace kvrc {

namespace {

struct Symbol {
  std::string_view name;
  ULONG value;
};

// Window, frame, control and text styles, accelerator flags and presentation
// parameters that templates name.
constexpr Symbol kSymbols[] = {
    {"WS_VISIBLE", 0x80000000}, {"WS_DISABLED", 0x40000000}, {"WS_CLIPCHILDREN", 0x20000000},
    {"WS_CLIPSIBLINGS", 0x10000000}, {"WS_PARENTCLIP", 0x08000000}, {"WS_SAVEBITS", 0x04000000},
    {"WS_SYNCPAINT", 0x02000000}, {"WS_MINIMIZED", 0x01000000}, {"WS_MAXIMIZED", 0x00800000},
    {"WS_ANIMATE", 0x00400000}, {"WS_GROUP", 0x00010000}, {"WS_TABSTOP", 0x00020000},
    {"WS_MULTISELECT", 0x00040000},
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
    {"BS_PUSHBUTTON", 0x0}, {"BS_CHECKBOX", 0x1}, {"BS_AUTOCHECKBOX", 0x2},
    {"BS_RADIOBUTTON", 0x3}, {"BS_AUTORADIOBUTTON", 0x4}, {"BS_HELP", 0x100},
    {"BS_DEFAULT", 0x400}, {"BS_NOPOINTERFOCUS", 0x800},
    {"SS_TEXT", 0x1}, {"SS_GROUPBOX", 0x2}, {"SS_ICON", 0x3},
    {"DT_LEFT", 0x0}, {"DT_TOP", 0x0}, {"DT_QUERYEXTENT", 0x2}, {"DT_UNDERSCORE", 0x10},
    {"DT_STRIKEOUT", 0x20}, {"DT_TEXTATTRS", 0x40}, {"DT_EXTERNALLEADING", 0x80},
    {"DT_CENTER", 0x100}, {"DT_RIGHT", 0x200}, {"DT_VCENTER", 0x400}, {"DT_BOTTOM", 0x800},
    {"DT_HALFTONE", 0x1000}, {"DT_MNEMONIC", 0x2000}, {"DT_WORDBREAK", 0x4000},
    {"DT_ERASERECT", 0x8000},
    {"LS_MULTIPLESEL", 0x1}, {"LS_OWNERDRAW", 0x2}, {"LS_NOADJUSTPOS", 0x4},
    {"LS_HORZSCROLL", 0x8}, {"LS_EXTENDEDSEL", 0x10},
    {"AF_CHAR", 0x1}, {"AF_VIRTUALKEY", 0x2}, {"AF_SCANCODE", 0x4}, {"AF_SHIFT", 0x8},
    {"AF_CONTROL", 0x10}, {"AF_ALT", 0x20}, {"AF_LONEKEY", 0x40},
    {"PP_FOREGROUNDCOLOR", 1}, {"PP_FOREGROUNDCOLORINDEX", 2}, {"PP_BACKGROUNDCOLOR", 3},
    {"PP_BACKGROUNDCOLORINDEX", 4}, {"PP_FONTNAMESIZE", 15},
    {"DID_OK", 1}, {"DID_CANCEL", 2},
};

}  // namespace

bool LookupSymbol(std::string_view name, ULONG &value) {
  for (const Symbol &s : kSymbols)
    if (s.name == name) {
      value = s.value;
      return true;
    }
  return false;
}

}  // namespace kvrc
