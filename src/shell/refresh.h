// The desktop's notebook kept current while it is shown: the applications/
// folders it was made from are watched, and a changed, new or removed desktop
// entry makes the notebook again beside the shown one, which then takes its
// place whole. Data files that the user named are read once, as ever.
#pragma once

#include "content/model.h"

#include <pm/types.h>
#include <pm/win.h>

// mp1: a ContentModel made anew, which the receiver owns from then on.
inline constexpr ULONG UM_CONTENT_CHANGED = WM_USER + 5;

// Starts watching where the notebook shown is the desktop's own.
void WatchDesktopNotebook(HWND hwndClient);
// Ends the watch; a notebook being made is waited for.
void StopWatchingDesktopNotebook();

// Shows the notebook of fresh in place of the shown one, on the page and at
// the entries the user was at where they still are, in the frame as it is.
void ShowChangedContent(HWND hwndClient, ContentModel *fresh);
