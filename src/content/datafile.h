// Reading one data file into the model, as the loader does for every file.
#pragma once

#include <pm/types.h>

#include "content/binread.h"
#include "content/model.h"
#include "content/report_sink.h"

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
// when neither opens, reports DataFileName to sink as a file that cannot be
// opened and returns FALSE. Otherwise tells sink the name it opened and hands
// every line of at most 1023 bytes (line feed and the carriage return before
// it dropped) to the text parser, until a line carries the binary signature:
// then the file is read from its first byte by the binary reader. Everything
// goes into model. *pError is the parser's error code.
BOOL ReadDataFile(ContentModel &model, ReportSink &sink, PCSZ DataFileName, PULONG pError,
                  DATAFILEINFO *pInfo = nullptr);

// The text part of ReadDataFile: hands the lines of fIn to the parser until one
// carries the binary signature (then TRUE) or the stream ends. *pLines is the
// number of lines handled.
BOOL ReadTextLines(ContentModel &model, ReportSink &sink, std::FILE *fIn, PULONG pError, LONG *pLines);
