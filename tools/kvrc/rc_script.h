// The resource script: its parsed form and the parser.
#pragma once

#include "core/dlgtemplate.h"
#include "core/restables.h"

#include <pm/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvrc {

struct Script {
  std::map<ULONG, std::string> strings;
  std::map<ULONG, std::string> pointers;  // file names, as written
  std::map<ULONG, std::vector<pm::AccelEntry>> accelTables;
  std::map<ULONG, std::vector<pm::HelpTableEntry>> helpTables;
  std::map<ULONG, pm::HelpSubtable> helpSubtables;
  std::map<ULONG, pm::DialogItem> dialogs;
};

struct Error {
  int line;
  std::string message;
};

// Parses a whole script; returns false and fills errors (with line numbers) on faults.
bool ParseScript(std::string_view text, Script &script, std::vector<Error> &errors);

// The value of a symbolic constant (WS_VISIBLE, DT_CENTER, ...), or false.
bool LookupSymbol(std::string_view name, ULONG &value);

}  // namespace kvrc
