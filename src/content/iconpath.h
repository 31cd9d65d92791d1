// Where an entry's icon file is looked for; the loader and kvc compile both
// ask here, so that a compiled file embeds exactly the icons the notebook
// would load. Other ways of finding icons hook in here too.
#pragma once

#include <pm/types.h>

#include <cstddef>
#include <string>

// The icons' name buffer: 1023 characters and the zero.
inline constexpr std::size_t ICON_NAME_SIZE = 1024;

class ContentModel;

// Resolves an icon name into sIcon (ICON_NAME_SIZE bytes): an absolute name as
// it stands, a name with a path behind dir (the program's folder, with its
// last separator); a bare name as it stands when the icon cache of model (if
// given) already holds one of that base name, such as an icon a binary file
// embeds; else along DPATH, else from the icon theme when no file of that name
// is at hand, else the bare name itself. FALSE when the name does not fit sIcon.
BOOL ResolveIconName(const std::string &dir, PCSZ icon, PSZ sIcon, const ContentModel *model = nullptr);
