// The desktop's notebook as the program keeps it: the notebook of the
// desktop's applications in the binary form with every icon embedded, in the
// user's cache folder (desktop.kv), made again only when what it was made from
// has changed. A stamp beside it (desktop.kv.stamp) records the folders it was
// made from as they were, the settings that shaped it, and the size and hash
// of the file, so that a cache that is cut, corrupt or of another version is
// made again and never read half.
#pragma once

#include "desktop/desktop_notebook.h"

#include <string>
#include <vector>

namespace desktop {

// $XDG_CACHE_HOME/kliv/desktop.kv; empty without a cache folder.
std::string DesktopCachePath();

// The folders whose change makes the cache stale: applications/ of each data
// folder with the folders below it, and the icon theme's folders.
std::vector<std::string> SourceFolders(const NotebookOptions &options);

// The cache, made or made again first where it is not current; empty when no
// notebook can be made (no application entries, no cache folder, a write
// that fails). *made tells whether it was made now. With keep false (a
// snapshot run, which leaves nothing behind) a cache that is not current is
// left as it is and the notebook made into a file of its own in the
// temporary folder instead, removed when the program ends.
std::string CurrentDesktopCache(const NotebookOptions &options, bool *made = nullptr, bool keep = true);

}  // namespace desktop
