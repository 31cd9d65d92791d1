// The page dialog: a caption, an instructions line and the list of a page's
// entries, laid out for the client area of the main window; Enter or a
// double-click on an entry starts its program.
#pragma once

#include "content/globals.h"

#include <pm/types.h>

inline constexpr ULONG IDD_PAGE_OWNERDRAW = 1010;
inline constexpr ULONG IDD_PAGE_TEXTONLY = 1011;
inline constexpr ULONG ID_PAGE_LISTBOX = 1002;
inline constexpr ULONG ID_PAGE_CAPTION = 1004;
inline constexpr ULONG ID_PAGE_INSTRUCTIONS = 1005;

MRESULT wpPage1(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Which entry a page dialog selects when it fills its list; the shell gives
// the one the user left selected last time. Unset, the first.
void SetFirstSelection(LONG (*pfnFirstSelection)(PAGE_PTR page));

// Appends the entry to the end of a page dialog's list, as the page's own entries are listed.
void AppendEntry(HWND hwndList, ITEM_PTR item);

// Starts the entry's program as Enter or a double-click on it does: the start
// is counted in the launch history, a failure is told in a box owned by
// hwndOwner.
void StartEntry(HWND hwndOwner, ITEM_PTR item);

// The page layout rule: PanelEntryWidth, CaptionY, InstructionsY and
// ListboxHeight of WindowData from the client size stored last (FrameCx,
// FrameCy), LongestString, TabBuffer and the caption and instructions
// heights. Nothing is clamped: a small client gives negative values.
void ComputePageLayout();

// Moves and sizes the caption, instructions and list box of a page dialog
// as the last ComputePageLayout placed them.
void PlacePageControls(HWND hwndDlg);

// The launch-failure text for exec: the sentence of string 4353 in a buffer
// of cbText bytes, with an exec too long for it cut and marked "...".
void FormatLaunchFailure(PCSZ pszFormat, PCSZ pszExec, PSZ sText, size_t cbText);
