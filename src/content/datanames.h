// Which files the words of the command line name: the one rule that the loader
// opens them by and that the window state knows a notebook by.
#pragma once

#include <string>
#include <vector>

struct DATAFILEPLACE {
  std::string name;      // the file to open: with ".KV" appended when only that one is a file
  bool found;            // name opens as a regular file (also with ".KV")
  std::string lookedAt;  // where it was looked for, as the could-not-open message names it
};

// The data file a word names. An absolute word stands as it is; one that
// begins with "./" or "../" is taken from the current folder; any other
// relative word from programDir (the program's folder with its separator),
// else, where it is not there, from the current folder. A word found in
// neither names both places in lookedAt: "A' or 'B", for the message that
// quotes the name.
DATAFILEPLACE FindDataFile(const std::string &programDir, const std::string &word);

// The desktop's own notebook, for a start without arguments and without a
// notebook of the user's: a procedure that makes it where it must and gives
// its file name, or "" when there is none. The program sets it; unset, such a
// start reads the bundled notebook.
using DesktopNotebookMaker = std::string (*)();
void SetDesktopNotebookMaker(DesktopNotebookMaker maker);

// The words the loader reads for a command line (argv[1] to argv[argc-1]):
// without any, the user's own notebook where there is one, else the desktop's
// notebook, else the bundled KLIV.DAT in programDir.
std::vector<std::string> DataFileWords(int argc, char *const *argv, const std::string &programDir);

// The files' full names, as a notebook's window state is kept under: each found
// file with its folders resolved (links followed), files that are not there
// left out.
std::vector<std::string> DataFileFullNames(const std::string &programDir, const std::vector<std::string> &words);
