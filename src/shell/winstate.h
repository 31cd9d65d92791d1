// How each notebook's window was left, kept in the user's state folder
// (state.ini) between starts: the frame's place and size, whether it was
// maximised, the page on top and the selected entry of each page. A notebook is
// known by the full names of its data files.
#pragma once

#include <pm/types.h>

#include <optional>
#include <string>
#include <vector>

struct ENTRYSTATE {
  LONG page;          // the page's place in the notebook, from 0
  LONG entry;         // the entry's place in its page, from 0
  std::string desc;   // its description, to find it again when entries moved
};

struct NOTEBOOKSTATE {
  std::vector<std::string> files;  // the key: the data files' full names, in order
  RECTL frame{};                   // the frame's place and size when not maximised
  BOOL fPosition = FALSE;          // the place counts (otherwise only the size)
  BOOL fMaximized = FALSE;
  SIZEL screen{};                  // the desktop's size then
  LONG widthPercent = 0;           // the data files' WIDTH and HEIGHT then in force
  LONG heightPercent = 0;
  LONG page = 0;                   // the page on top, and its tab text
  std::string tab;
  std::vector<ENTRYSTATE> entries; // pages whose selection is not their first entry
};

// The notebooks of a state file, the last closed first. Whatever cannot be read
// is left out: a notebook with a broken line is dropped whole, a file that is
// no state file gives none.
std::vector<NOTEBOOKSTATE> ParseStateFile(const std::string &text);
std::string FormatStateFile(const std::vector<NOTEBOOKSTATE> &notebooks);

// The state file in the user's state folder; empty when there is no such folder.
std::string StateFilePath();

// The kept state of the notebook of these files, if any.
std::optional<NOTEBOOKSTATE> LoadNotebookState(const std::vector<std::string> &files);
// Keeps state as the last closed notebook, in front of the others (at most
// MAX_KEPT_NOTEBOOKS in all). FALSE when the file could not be written.
inline constexpr std::size_t MAX_KEPT_NOTEBOOKS = 32;
BOOL StoreNotebookState(const NOTEBOOKSTATE &state);
