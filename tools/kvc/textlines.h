// The lines of a text data file as the loader's reader takes them, beside the
// lines as an editor counts them: the reader takes at most 1023 bytes with the
// line feed at a time, so a longer line becomes several of its lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace kvc {

struct LongLine {
  unsigned long line;     // as an editor counts
  unsigned long bytes;    // without its line end
  unsigned long extra;    // how many more lines the reader makes of it
};

struct TextLines {
  // editorLine[i] is the editor's line of the reader's line i + 1.
  std::vector<unsigned long> editorLine;
  std::vector<LongLine> longLines;
};

// Reads the first readerLines lines of the stream as the loader does.
TextLines ScanTextLines(std::FILE *in, unsigned long readerLines);

}  // namespace kvc
