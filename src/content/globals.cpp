#include "content/globals.h"

#include <cstring>

ContentModel Content;

// Bound in this unit after Content, so they are set before any other unit runs.
PAGE_PTR const &top_page_ptr = Content.TopPage();
PAGE_PTR const &page_ptr = Content.LastPage();
DEFINE_PTR const &top_define_ptr = Content.TopMacro();
DEFINE_PTR const &define_ptr = Content.LastMacro();
ICONS_PTR const &top_icon_ptr = Content.TopIcon();
ICONS_PTR const &icon_ptr = Content.LastIcon();
WINDOWDATA &WindowData = Content.WindowData;
ULONG &SettingsGiven = Content.SettingsGiven;

CHAR pEmptyString[2];
CHAR StartupDir[STARTUPDIR_SIZE];
std::atomic<LONG> PerK;
LONG ScreenX;
LONG ScreenY;
LONG IconHeight;
HPOINTER DefaultIcon;
HPOINTER StatusIcon;
START_TYPE start_data;
HAB hab;
LONG sTimerLength;
SWP swpStatus;
PFNWP OldMainFrameWndProc;
HELPINIT hmiHelpData;
HWND hwndHelpInstance;

void ReleaseModel() {
  Content.Clear();
  pEmptyString[0] = pEmptyString[1] = 0;
  std::memset(StartupDir, 0, sizeof StartupDir);
  PerK.store(0);
  ScreenX = ScreenY = 0;
  sTimerLength = 0;
  swpStatus = SWP{};
}
