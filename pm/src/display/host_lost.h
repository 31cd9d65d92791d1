// The end of a program whose display lost its host: the X server or the
// Wayland compositor went away. Nothing can be shown any more and no call
// may reach the dead connection, not even from the program's exit: the
// process ends at once, with status 1 and one line on the error output.
#pragma once

namespace pm {

// host names what was lost ("the X server :1"). Any thread.
[[noreturn]] void EndForLostHost(const char *host);

}  // namespace pm
