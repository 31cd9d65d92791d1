// The texts that the notebook of the desktop's applications writes of its own
// (the title, the instructions line, each page's caption, status line and
// tab), in the language of a locale: looked up with gettext in the program's
// message catalogue (domain "kliv", in the locale/ folder beside the program
// file), English where there is no translation.
#pragma once

#include "desktop/desktop_entry.h"

#include <locale.h>

#include <string>

namespace desktop {

class NotebookTexts {
 public:
  // The host's locale of that language where it has one; else one in which
  // the translation follows LANGUAGE, as gettext's own does.
  explicit NotebookTexts(const MessageLocale &locale);
  ~NotebookTexts();
  NotebookTexts(const NotebookTexts &) = delete;
  NotebookTexts &operator=(const NotebookTexts &) = delete;

  // The translation of english in its context ("caption", "tab", ...).
  std::string Text(const char *context, const char *english) const;

 private:
  locale_t messages_ = nullptr;
};

}  // namespace desktop
