// Reading one data file into the model, as the loader does for every file.
#pragma once

#include <pm/types.h>

#include "content/binread.h"

#include <cstdio>
#include <string>

// What became of one data file.
struct DATAFILEINFO {
  std::string OpenedName;  // the name that opened: the given one, or it with ".KV"
  int OpenErrno;           // why the given name did not open (0 when it did)
  BOOL Opened;
  BOOL Binary;  // a line carried the binary signature; the file was read as binary from its start
  LONG Lines;   // lines handled as text
  BINARYEND BinaryEnd;  // where the binary reader stopped (Binary files)
};

// Opens DataFileName in text mode, or else DataFileName with ".KV" appended;
// when neither opens, posts an error report of kind 3 with a malloc'd copy of
// DataFileName and returns FALSE. Otherwise hands every line of at most 1023
// bytes (line feed and the carriage return before it dropped) to the text
// parser, until a line carries the binary signature: then the file is read
// from its first byte by the binary reader. *pError is the parser's error code.
BOOL ReadDataFile(PCSZ DataFileName, PULONG pError, DATAFILEINFO *pInfo = nullptr);

// Posts an error report of kind 3 naming DataFileName (a malloc'd copy that
// the receiver frees) to start_data.hwndStartup.
void ReportUnopenedFile(PCSZ DataFileName);

// The text part of ReadDataFile: hands the lines of fIn to the parser until one
// carries the binary signature (then TRUE) or the stream ends. *pLines is the
// number of lines handled.
BOOL ReadTextLines(std::FILE *fIn, PULONG pError, LONG *pLines);
