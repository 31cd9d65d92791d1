// Window classes: a name, a procedure, class styles and the size of the
// window words. Registered classes stay for the life of the process, so a
// window may keep a pointer to its class.
#pragma once

#include <pm/types.h>

#include <string>

namespace pm {

struct WindowClass {
  std::string name;
  PFNWP proc = nullptr;
  ULONG style = 0;
  ULONG cbWindowData = 0;
};

// The class of that name (case-sensitive), or nullptr. Any thread.
const WindowClass *FindClass(const char *name);

}  // namespace pm
