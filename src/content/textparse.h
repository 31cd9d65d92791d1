// The text form of the data files: one keyword line at a time into a model.
#pragma once

#include <pm/types.h>

#include "content/model.h"
#include "content/report_sink.h"

// Reads the next operand of the line being tokenised: a copy of a quoted or
// bare operand in model's storage, or, with fMacros, the own string of the
// first macro of model whose tag equals a bare operand. On failure returns
// pEmptyString and sets *pError to ERROR_MISSING_QUOTE or ERROR_PARSING;
// otherwise leaves *pError alone.
PSZ GetString(ContentModel &model, BOOL fMacros, PULONG pError);

// Handles one line (its line end removed; it is tokenised in place) with its
// number within the file: adds what it says to model and reports its faults
// to sink. TRUE when the line carries the binary signature: the rest of the
// file is then no text.
BOOL ParseTextLine(ContentModel &model, ReportSink &sink, PSZ buffer, LONG CurrentLine, PULONG pError);
