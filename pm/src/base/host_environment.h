// Variables this system puts into its own environment for the host's
// libraries, which the programs it starts do not inherit.
#pragma once

#include <string>
#include <vector>

namespace pm {

// Sets name to value unless the user has set it already. Before the program
// starts its threads: the host's libraries read the environment unlocked.
void SetForHostLibraries(const char *name, const std::string &value);
// The environment a started program inherits: this one, without what
// SetForHostLibraries put in.
std::vector<std::string> InheritedEnvironment();
// Whether SetForHostLibraries put anything in.
bool EnvironmentHasHostAdditions();

}  // namespace pm
