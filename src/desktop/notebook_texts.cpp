#include "desktop/notebook_texts.h"

#include <pm/dos.h>

#include <libintl.h>

#include <mutex>
#include <string>
#include <vector>

namespace desktop {

namespace {

constexpr const char *kDomain = "kliv";

// The catalogue stands beside the program file, as its other data does.
void BindCatalogue() {
  static std::once_flag once;
  std::call_once(once, [] {
    char self[4096];
    if (DosQueryModuleName(NULLHANDLE, sizeof self, self) != NO_ERROR) return;
    std::string folder(self);
    folder.resize(folder.rfind('/') + 1);
    ::bindtextdomain(kDomain, (folder + "locale").c_str());
    ::bind_textdomain_codeset(kDomain, "UTF-8");
  });
}

}  // namespace

NotebookTexts::NotebookTexts(const MessageLocale &locale) {
  BindCatalogue();
  if (locale.lang.empty()) return;  // C or POSIX: English
  std::vector<std::string> names;
  for (const std::string &base : {locale.country.empty() ? locale.lang : locale.lang + "_" + locale.country, locale.lang})
    for (const char *codeset : {".UTF-8", ".utf8", ""}) names.push_back(base + codeset);
  // Without a host locale of the language, gettext takes the language from LANGUAGE.
  names.push_back("C.UTF-8");
  for (const std::string &name : names) {
    messages_ = ::newlocale(LC_MESSAGES_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (messages_ != nullptr) return;
  }
}

NotebookTexts::~NotebookTexts() {
  if (messages_ != nullptr) ::freelocale(messages_);
}

std::string NotebookTexts::Text(const char *context, const char *english) const {
  if (messages_ == nullptr) return english;
  // A message with a context is looked up as "context\4message", as gettext's pgettext does.
  const std::string key = std::string(context) + '\004' + english;
  // The locale is this thread's for the look-up alone.
  const locale_t before = ::uselocale(messages_);
  const char *translated = ::dgettext(kDomain, key.c_str());
  const std::string text = translated == key.c_str() ? std::string(english) : std::string(translated);
  ::uselocale(before);
  return text;
}

}  // namespace desktop
