// Finding as the user types. A character typed while the notebook or one of
// its pages has the focus opens a Found page in front of the page on top: a
// page dialog of the notebook's own template, with the find text in its
// caption, how many entries match in its instructions, and the matching
// entries of every page, best first, in its list, where Enter and a
// double-click start them as on their own pages. More characters refine the
// find, Backspace takes the last one back, Esc (or Backspace on the last one)
// takes the Found page away and gives the focus back where it was; the page
// behind it was never touched. A page turned to, by key or tab, ends the find
// as well, and the notebook shows the page turned to.
#pragma once

#include <pm/types.h>

// The keys of finding, from a page dialog or the notebook (hwndClient is the
// main window's client). TRUE when the key was taken.
BOOL FindKey(HWND hwndClient, MPARAM mp1, MPARAM mp2);

// Ends a find that is open; with fRestore the focus goes back where it was
// and the page behind the Found page shows again.
void EndFind(BOOL fRestore);

// The Found page while a find is open, else NULLHANDLE.
HWND FoundPage();

// The Found page's window is going: the find is over.
void FoundPageDestroyed(HWND hwndDlg);

// Lays the Found page over the page on top again, as the notebook's pages are
// laid out when the window changes size.
void PlaceFoundPage();
