// The records of the content model: pages, their entries, text macros and the
// icon cache, each joined to the next through its first field `next`; and the
// layout record.
#pragma once

#include <pm/types.h>

#include <atomic>
#include <cstddef>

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

inline constexpr std::size_t FONTNAME_SIZE = 255;  // 254 characters and the zero

// The layout: what the data files set (title, fonts, page template, sizes in
// percent of the screen), turned into pels once the files are read, and the
// geometry the windows keep in it afterwards.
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
