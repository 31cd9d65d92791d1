// The content model, the layout record and the process-wide globals that the
// loader thread fills and the windows read. Records are joined through their
// first field `next` and appended at the tail.
#pragma once

#include <pm/help.h>
#include <pm/types.h>

#include <atomic>
#include <cstddef>
#include <new>

typedef struct item_struct {
  struct item_struct *next;
  PSZ exec;
  PSZ parms;
  PSZ icon;
  // Written by the loader's icon phase while the windows may already draw the entry.
  std::atomic<HPOINTER> hPtr;
  PSZ desc;
  PSZ workdir;
} ITEM_TYPE, *ITEM_PTR;

typedef struct page_struct {
  struct page_struct *next;
  PSZ title;
  PSZ desc;
  PSZ help;
  PSZ button;
  ITEM_PTR items;
  HWND hwnd;
} PAGE_TYPE, *PAGE_PTR;

typedef struct define_struct {
  struct define_struct *next;
  PSZ tag;
  PSZ string;
} DEFINE_TYPE, *DEFINE_PTR;

typedef struct icons_struct {
  struct icons_struct *next;
  PSZ name;
  HPOINTER hPtr;
} ICONS_TYPE, *ICONS_PTR;

typedef struct start_struct {
  LONG argc;
  char **argv;
  HWND hwndStartup;
} START_TYPE, *START_PTR;

inline constexpr std::size_t FONTNAME_SIZE = 255;  // 254 characters and the zero

typedef struct _WINDOWDATA {
  LONG FrameCx;
  LONG FrameCy;
  LONG FrameX;
  LONG FrameY;
  LONG LongestString;
  PSZ WindowTitle;
  LONG Width;
  LONG Height;
  CHAR FontNameSize[FONTNAME_SIZE];
  CHAR FontNameSmall[FONTNAME_SIZE];
  CHAR FontNameLarge[FONTNAME_SIZE];
  LONG WindowTemplateID;
  LONG PanelEntryWidth;
  LONG ListboxHeight;
  LONG CaptionHeight;
  LONG CaptionY;
  LONG InstructionsHeight;
  LONG InstructionsY;
  LONG MaxCx;
  LONG MaxCy;
  LONG MinCx;
  LONG MinCy;
  LONG TabBuffer;
} WINDOWDATA;

inline constexpr std::size_t STARTUPDIR_SIZE = 1024;

extern PAGE_PTR top_page_ptr;
extern PAGE_PTR page_ptr;
extern DEFINE_PTR top_define_ptr;
extern DEFINE_PTR define_ptr;
extern ICONS_PTR top_icon_ptr;
extern ICONS_PTR icon_ptr;
extern CHAR pEmptyString[2];
extern WINDOWDATA WindowData;
extern CHAR StartupDir[STARTUPDIR_SIZE];
// Added to by the loader, limited by the start-up dialog.
extern std::atomic<LONG> PerK;
extern LONG ScreenX;
extern LONG ScreenY;
extern LONG IconHeight;
extern HPOINTER DefaultIcon;
extern HPOINTER StatusIcon;
extern START_TYPE start_data;
extern HAB hab;
extern LONG sTimerLength;
extern SWP swpStatus;
// The main frame's procedure before the application subclassed it.
extern PFNWP OldMainFrameWndProc;
// The help instance (NULLHANDLE: the program runs without help) and the record it was made from.
extern HELPINIT hmiHelpData;
extern HWND hwndHelpInstance;

// The model's records and strings live in one arena that is never freed while
// the program runs. ModelAlloc gives zeroed storage aligned for any record.
void *ModelAlloc(std::size_t size);
// Storage for bytes the caller fills at once, not zeroed and not aligned.
char *ModelAllocBytes(std::size_t size);
// A zero-terminated copy of the first len bytes of s.
PSZ ModelStrdup(const char *s, std::size_t len);
PSZ ModelStrdup(const char *s);

// Constructs a zeroed record of type T in the arena.
template <typename T>
T *ModelNew() {
  return new (ModelAlloc(sizeof(T))) T{};
}

// Appends a new zeroed entry to the end of page's entry list and returns it.
// The last entry is kept at hand, so a page of many entries grows in constant
// time; entries that another reader appended meanwhile are found by walking on.
ITEM_PTR AppendItemToPage(PAGE_PTR page);

// Frees the whole model and sets every global of this unit back to its state
// before loading. For tests and fuzz targets; the program never calls it.
void ReleaseModel();

// Counts the releases of the model, so that indexes kept beside it can tell a
// model that was released and built anew.
unsigned long ModelGeneration();
