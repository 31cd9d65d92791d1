// Names of messages and window classes for what the platform prints about
// them: the trace and the message-sequence reports of the tests. Core names
// its own messages; the controls name theirs and their classes when they
// register them, as core knows nothing of them.
#pragma once

#include <pm/types.h>

#include <span>
#include <string>

namespace pm {

struct MessageName {
  ULONG msg;
  const char *name;
};
#define PM_NAME(m) \
  ::pm::MessageName { m, #m }

// Any thread. The names must last for the process (string literals).
void NameMessages(std::span<const MessageName> names);
void NameClass(const char *className, const char *name);

// The message's name, or nullptr when nobody named it.
const char *MessageNameOf(ULONG msg);
// The message's name, WM_USER+n, or its number in hexadecimal.
std::string MessageLabel(ULONG msg);
// The name the class was given ("WC_LISTBOX" for "#7"), else its own.
std::string ClassLabel(const char *className);

}  // namespace pm
