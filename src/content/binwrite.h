// Writing the content model in the binary form: the header, the settings that
// the data files set, the pages with their entries in order, and one ICON
// record per embedded icon.
#pragma once

#include "content/model.h"

#include <pm/types.h>

#include <cstdio>
#include <string>
#include <vector>

struct EmbeddedIcon {
  std::string name;  // the ICON record's name: the icon file's base name
  HPOINTER hptr;
};

// The icons to embed, handed over one at a time so that no more than one is
// held at once however many a notebook names.
class IconSource {
 public:
  virtual ~IconSource() = default;
  // The next icon; false when there are no more. The pointer stays the
  // source's, valid until the next call.
  virtual bool Next(EmbeddedIcon *icon) = 0;
};

// Checks that the model can be carried by the binary form: no page titled
// "*dummy*" (the reader would merge it) and a window title of at most 299
// bytes. Each fault is described in *errors.
bool CheckBinaryForm(const ContentModel &model, std::vector<std::string> *errors);

// Writes the model and the icons, with every setting that the data files set
// (SettingsGiven), also one equal to its default; false when a write fails or
// an icon cannot be serialised.
bool WriteBinaryForm(const ContentModel &model, std::FILE *out, IconSource &icons);
