// Localised keys by the locale-matching order, escapes, lists and the groups
// a desktop entry file may hold.
#include "desktop/desktop_entry.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntryTest, LocalisedKeysFollowTheMatchingOrder) {
  std::string error;
  const auto entry = desktop::DesktopEntry::Parse(
      "# comment\n[Desktop Entry]\nName=plain\nName[de]=de\nName[de_DE]=de_DE\nName[de@euro]=de@euro\n"
      "Name[de_DE@euro] = de_DE@euro\nComment=a\\sb\\nc\\td\\\\e\\;f\nName=repeated\n"
      "Categories=Office;Text\\;Editor;;\n[Desktop Action New]\nName=action\n",
      &error);
  ASSERT_TRUE(entry) << error;
  const struct {
    const char *locale;
    const char *name;
  } cases[] = {
      {"de_DE.UTF-8@euro", "de_DE@euro"}, {"de_CH@euro", "de@euro"}, {"de_DE", "de_DE"}, {"de_AT.UTF-8", "de"},
      {"fr_FR", "plain"},                 {"C", "plain"},            {"", "plain"},
  };
  for (const auto &c : cases) EXPECT_EQ(entry->Localised("Name", desktop::ParseMessageLocale(c.locale)), c.name) << c.locale;
  EXPECT_EQ(entry->String("Comment"), "a b\nc\td\\e\\;f");
  EXPECT_EQ(entry->List("Categories"), (std::vector<std::string>{"Office", "Text;Editor"}));
  EXPECT_FALSE(entry->Raw("Missing"));

  for (const char *bad : {"Name=x\n[Desktop Entry]\n", "[Other]\nName=x\n", "[Desktop Entry]\nno key here\n",
                          "[Desktop Entry\nName=x\n", "# only a comment\n"}) {
    EXPECT_FALSE(desktop::DesktopEntry::Parse(bad, &error)) << bad;
  }
}

}  // namespace
