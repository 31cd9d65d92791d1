#include "content/datafile.h"

#include <pm/dos.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "content/binread.h"
#include "content/textparse.h"

namespace {

constexpr int LINE_BUFFER_SIZE = 1024;

// Reads the next line of at most 1023 bytes into buffer with its line end
// removed, as a text-mode stream delivers it: a carriage return directly
// before a line feed is no part of the line, also when the line feed only
// follows in the next piece of a long line. FALSE at the end of the file.
bool ReadLine(std::FILE *fIn, CHAR (&buffer)[LINE_BUFFER_SIZE]) {
  if (std::fgets(buffer, LINE_BUFFER_SIZE, fIn) == nullptr) return false;
  std::size_t len = std::strlen(buffer);
  if (len > 0 && buffer[len - 1] == '\n') {
    buffer[--len] = 0;
    if (len > 0 && buffer[len - 1] == '\r') buffer[--len] = 0;
  } else if (len == LINE_BUFFER_SIZE - 1 && buffer[len - 1] == '\r') {
    int next = std::getc(fIn);
    if (next == '\n') {
      buffer[--len] = 0;
    } else if (next != EOF) {
      std::ungetc(next, fIn);
    }
  }
  return true;
}

// Opens a data file. Only a regular file counts: a folder, a pipe or a device
// would block the loader or feed it without end, so it is a file that cannot
// be opened.
std::FILE *OpenDataFile(const std::string &name, PCSZ mode) { return DosOpenFileForReading(name.c_str(), mode); }

}  // namespace

BOOL ReadTextLines(ContentModel &model, ReportSink &sink, std::FILE *fIn, PULONG pError, LONG *pLines) {
  CHAR buffer[LINE_BUFFER_SIZE];
  LONG CurrentLine = 0;
  BOOL signature = FALSE;
  while (ReadLine(fIn, buffer)) {
    ++CurrentLine;
    if (ParseTextLine(model, sink, buffer, CurrentLine, pError)) {
      signature = TRUE;
      break;
    }
  }
  *pLines = CurrentLine;
  return signature;
}

BOOL ReadDataFile(ContentModel &model, ReportSink &sink, PCSZ DataFileName, PULONG pError, DATAFILEINFO *pInfo) {
  DATAFILEINFO info{};
  info.OpenedName = DataFileName;
  std::FILE *fIn = OpenDataFile(info.OpenedName, "r");
  if (fIn == nullptr) {
    info.OpenErrno = errno;
    // The extension goes onto the whole name, also after an extension.
    info.OpenedName += ".KV";
    fIn = OpenDataFile(info.OpenedName, "r");
  }
  if (fIn == nullptr) {
    info.OpenedName = DataFileName;
    sink.FileUnopened(DataFileName);
    if (pInfo != nullptr) *pInfo = std::move(info);
    return FALSE;
  }
  info.Opened = TRUE;
  sink.BeginFile(info.OpenedName.c_str());

  info.Binary = ReadTextLines(model, sink, fIn, pError, &info.Lines);
  std::fclose(fIn);
  if (info.Binary) {
    // The binary form is read from the file's first byte; the lines read as
    // text before the signature keep their effect. A file that no longer
    // opens adds nothing more.
    std::FILE *fBinary = OpenDataFile(info.OpenedName, "rb");
    if (fBinary != nullptr) {
      ReadBinaryData(model, fBinary, &info.BinaryEnd);
      std::fclose(fBinary);
    }
  }

  if (pInfo != nullptr) *pInfo = std::move(info);
  return TRUE;
}
