// The binary data file: a "KV" header followed by tagged, length-prefixed
// records that set the layout, add pages and entries, and embed icons.
#pragma once

#include <pm/types.h>

#include "content/model.h"

#include <cstdio>

// Where the binary reader stopped: a file that ends inside a record (its
// tag, or its fields) has that record left out.
struct BINARYEND {
  BOOL Truncated;      // the file ended inside a record or the header
  ULONG RecordOffset;  // the first byte of that record
  ULONG FileSize;      // the bytes the file delivered
  CHAR Tag[5];         // the record's tag; empty when the tag itself is cut
};

// Reads the binary data file fPtr (positioned at its first byte) to its end into
// model, and with pEnd says where it ended. Leaves the stream open; always
// returns 0.
ULONG ReadBinaryData(ContentModel &model, std::FILE *fPtr, BINARYEND *pEnd = nullptr);
