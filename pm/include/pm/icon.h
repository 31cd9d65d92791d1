// Icons of files and pointers of resources.
#pragma once

#include <pm/types.h>

// The icon of a file: a bitmap-array icon or pointer file, a .ico or .cur file,
// a PNG image, an SVG picture (drawn at the icon size) or an XPM picture, told
// apart by content. The member nearest the system icon size is taken and a
// larger picture scaled down to it. 0 when the file does
// not exist or holds no icon. The name is taken as the platform writes names
// (backslashes, drive letters, any case). Every call makes a new pointer, so
// fPrivate makes no difference.
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL fPrivate);
// Starts decoding the named icon files on a few worker threads, so that the
// WinLoadFileIcon calls for exactly these names that follow find their icons
// ready (or wait for the one being decoded). Handles are still given out by
// WinLoadFileIcon, in the order of its calls. On a single processor it does
// nothing and each file is decoded when it is asked for.
void WinPrefetchFileIcons(const PCSZ *apszFileNames, ULONG cNames);
// Makes a pointer's POINTERINFO (bitmaps that then belong to the pointer)
// from the bytes given to WinCreatePointerLater; FALSE when they make none.
using PFNMAKEPOINTER = BOOL (*)(HWND hwndDesktop, const BYTE *pb, ULONG cb, PPOINTERINFO pptri);
// A pointer made only when it is first drawn or asked about: its handle is
// given out now, in the order of the calls, and a copy of the cb bytes at pb
// is kept with it for pfnMake, which runs then on the asking thread. One that
// pfnMake cannot make draws nothing. WinDestroyPointer destroys it.
HPOINTER WinCreatePointerLater(HWND hwndDesktop, PFNMAKEPOINTER pfnMake, const BYTE *pb, ULONG cb);

// Destroys an icon WinLoadFileIcon made. FALSE for a bad handle.
BOOL WinFreeFileIcon(HPOINTER hptr);

// The pointer resource idres of module hmod (0: the program), fitted to the
// display like a file icon. 0 when there is no such resource or it is not a
// valid pointer file.
HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres);

// The system's own pointers: the icons of message boxes.
inline constexpr LONG SPTR_ICONINFORMATION = 19;
inline constexpr LONG SPTR_ICONQUESTION = 20;
inline constexpr LONG SPTR_ICONERROR = 21;
inline constexpr LONG SPTR_ICONWARNING = 22;
// A system pointer, fitted to the display; the same handle on every call,
// owned by the system (fCopy FALSE) or, with fCopy TRUE, a new pointer for
// the caller to destroy. 0 for an unknown id.
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy);
