// The files kliv keeps for the user: where they live (the kliv folder of the
// user's configuration, cache and state folders), how their folders are made,
// how they are written so that a reader never sees half of one, how they are
// read back without trusting their size, and how a text keeps to one line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class UserFolder {
  Config,  // $XDG_CONFIG_HOME/kliv, else ~/.config/kliv: the user's notebook
  Cache,   // $XDG_CACHE_HOME/kliv, else ~/.cache/kliv: what can be made again
  State,   // $XDG_STATE_HOME/kliv, else ~/.local/state/kliv: window state, history
};

// The folder for one kind of file, without a trailing '/'; empty when neither
// the variable nor HOME names an absolute folder (a relative value is ignored,
// as the base-directory rules ask).
std::string UserFolderPath(UserFolder folder);

// A run that only takes a picture of the notebook (PM_SNAPSHOT): it keeps
// nothing for the user, so that its picture shows the data files alone and a
// test leaves no trace.
bool SnapshotRun();

// Makes dir and every folder above it that is missing, as `mkdir -p` does; an
// existing folder is left as it is. A new folder at or below one of the user's
// base folders (configuration, cache, state, data) is private to the user
// (0700); one elsewhere gets the usual mode. false with errno set when a part
// cannot be made or is no folder (ENOTDIR).
bool MakeFolders(const std::string &dir);

// Writes bytes to path so that path holds either its old content or all of the
// new: a temporary file in the same folder, flushed to the disk, then renamed
// over path. The missing folders are made first (MakeFolders). On failure path
// is unchanged, the temporary file is gone, and *error (when given) says why,
// such as "No space left on device".
bool WriteFileAtomically(const std::string &path, std::string_view bytes, std::string *error = nullptr);

// The whole content of the regular file at path when it holds at most maxBytes;
// nothing, with errno set, when it is missing (ENOENT), no regular file, larger
// (EFBIG) or cannot be read. Opened as every file from outside is, so a pipe or
// a device in its place cannot hang the reader.
std::optional<std::string> ReadFileCapped(const std::string &path, std::size_t maxBytes);

// A text kept on one line of such a file: a backslash, a control character or
// a blank at either end is written as \xHH, so that tabs and newlines can part
// fields and lines and a reader that trims blanks loses none.
std::string OneLineEscaped(std::string_view text);
// The text again; nothing when an escape is broken.
std::optional<std::string> OneLineUnescaped(std::string_view text);
