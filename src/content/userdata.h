// The user's own notebook, which the program shows when it is started without
// naming a data file.
#pragma once

#include <string>

// $XDG_CONFIG_HOME/kliv/KLIV.DAT (~/.config/kliv when the variable is unset or
// not absolute), else KLIV.KV in that folder, when it is a regular file;
// empty when the user has neither.
std::string UserDataFile();
