// The content model as one JSON object, in a fixed order of members that
// scripts rely on: settings, pages, macros, icons, reports.
#pragma once

#include <cstdio>
#include <vector>

#include "json.h"
#include "reports.h"

namespace kvc {

// withFrame adds the frame geometry that the loader computes after its last
// file (FrameCx, FrameCy, FrameX, FrameY).
void PrintModelJson(std::FILE *out, const std::vector<Report> &reports, bool withFrame, JsonText text);

}  // namespace kvc
