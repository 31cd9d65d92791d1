// Which files the words of the command line name: the one rule that the loader
// opens them by and that the window state knows a notebook by.
#pragma once

#include <string>
#include <vector>

// The data file a word names: the word as it stands when it is absolute,
// otherwise behind programDir (the program's folder with its separator). The
// name with ".KV" appended when only that one is a file.
std::string FindDataFile(const std::string &programDir, const std::string &word);

// The words the loader reads for a command line (argv[1] to argv[argc-1]):
// without any, the user's own notebook where there is one, else "KLIV.DAT".
std::vector<std::string> DataFileWords(int argc, char *const *argv);

// The files' full names, as a notebook's window state is kept under: each found
// file with its folders resolved (links followed), names of files that are not
// there left out.
std::vector<std::string> DataFileFullNames(const std::string &programDir, const std::vector<std::string> &words);
