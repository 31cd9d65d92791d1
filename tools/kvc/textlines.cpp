#include "textlines.h"

#include <cstring>

namespace kvc {

namespace {

// The loader's line buffer: 1023 bytes and the zero.
constexpr int READER_BUFFER = 1024;

}  // namespace

TextLines ScanTextLines(std::FILE *in, unsigned long readerLines) {
  TextLines lines;
  char buffer[READER_BUFFER];
  unsigned long editor = 1;
  unsigned long pieces = 0;  // reader lines of the editor's line so far
  unsigned long bytes = 0;
  auto endLine = [&](unsigned long ending) {
    if (pieces > 1) lines.longLines.push_back(LongLine{editor, bytes - ending, pieces - 1});
    ++editor;
    pieces = 0;
    bytes = 0;
  };
  while (lines.editorLine.size() < readerLines && std::fgets(buffer, READER_BUFFER, in) != nullptr) {
    std::size_t len = std::strlen(buffer);
    lines.editorLine.push_back(editor);
    ++pieces;
    bytes += len;
    if (len > 0 && buffer[len - 1] == '\n') {
      endLine(len > 1 && buffer[len - 2] == '\r' ? 2 : 1);
    } else if (len == READER_BUFFER - 1 && buffer[len - 1] == '\r') {
      // The reader takes a line feed right after a cut carriage return with it.
      int next = std::getc(in);
      if (next == '\n') {
        endLine(1);
      } else if (next != EOF) {
        std::ungetc(next, in);
      }
    }
  }
  if (pieces > 0) endLine(0);
  return lines;
}

}  // namespace kvc
