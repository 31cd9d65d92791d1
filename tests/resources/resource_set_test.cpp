// The program's compiled resources: what the windows load by id.
#include "core/dlgtemplate.h"
#include "core/resources.h"
#include "core/restables.h"

#include <pm/res.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(ResourceSet, Strings) {
  struct {
    ULONG id;
    const char *text;
  } strings[] = {
      {4096, "Error"},
      {4352, "Internal error occurred, continuing."},
      {4353, "Unable to find the file you selected (%s). It may not be installed, or it may be installed "
             "incorrectly."},
      {4354, "I could not open the file '%s'."},
      {4355, "There is a missing quote on line %d."},
      {4356, "There is a parsing error on line %d."},
      {4357, "No notebook was found. Make one with: kvc import -o ~/.config/kliv/KLIV.DAT"},
  };
  for (const auto &s : strings) {
    char buffer[256];
    EXPECT_EQ(WinLoadString(0, 0, s.id, sizeof buffer, buffer), static_cast<LONG>(std::strlen(s.text)));
    EXPECT_STREQ(buffer, s.text);
  }
  char small[6];
  EXPECT_EQ(WinLoadString(0, 0, 4353, sizeof small, small), 5);
  EXPECT_STREQ(small, "Unabl");
  char none[8] = "junk";
  EXPECT_EQ(WinLoadString(0, 0, 4097, sizeof none, none), 0);
  EXPECT_STREQ(none, "");
}

TEST(ResourceSet, AcceleratorAndHelpTables) {
  auto accel = pm::DecodeAccelTable(pm::FindResource(0, pm::ResourceType::AccelTable, 6553));
  ASSERT_TRUE(accel);
  // Upper and lower case F have an entry each, both leading to 6552.
  EXPECT_EQ(*accel, (std::vector<pm::AccelEntry>{{0x11, 'F', 6552}, {0x11, 'f', 6552}}));

  auto help = pm::DecodeHelpTable(pm::FindResource(0, pm::ResourceType::HelpTable, 300));
  ASSERT_TRUE(help);
  std::vector<pm::HelpTableEntry> expected;
  // The low word of 0xFFFF012D is 0x012D = 301, the id of the subtable decoded below, so all four
  // windows share that one subtable.
  for (USHORT window : {1, 1010, 1011, 1001}) expected.push_back({window, 0xFFFF012D, 1000});
  EXPECT_EQ(*help, expected);

  auto sub = pm::DecodeHelpSubtable(pm::FindResource(0, pm::ResourceType::HelpSubtable, 301));
  ASSERT_TRUE(sub);
  // Counted in USHORTs: an item is a control id followed by one more value, here 1000.
  EXPECT_EQ(sub->itemSize, 2);
  std::vector<std::vector<USHORT>> items;
  for (USHORT id : {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 2}) items.push_back({id, 1000});
  EXPECT_EQ(sub->items, items);
}

// One expected child control. The two nullptr cases differ: a null text skips the check, while ""
// demands an empty text; a null font demands that the control has no presentation parameters at
// all.
struct ControlRow {
  USHORT id;
  const char *cls;
  const char *text;  // nullptr: not checked
  ULONG style;
  SHORT x, y, cx, cy;
  const char *font;  // nullptr: no font
};

// Compares one dialog template with its expected header and controls. Rows must stand in the
// template's own order, since they are matched by position and not by id. A failed ASSERT leaves
// only this helper, and the calling test goes on.
void ExpectDialog(ULONG id, const char *title, ULONG style, ULONG fcf, SHORT x, SHORT y, SHORT cx, SHORT cy,
                  std::initializer_list<ControlRow> rows) {
  auto d = pm::DecodeDialogTemplate(pm::FindResource(0, pm::ResourceType::Dialog, id));
  ASSERT_TRUE(d) << id;
  EXPECT_EQ(d->text, title);
  EXPECT_EQ(d->style, style);
  EXPECT_EQ(d->frameFlags, fcf);
  EXPECT_EQ((std::array{d->x, d->y, d->cx, d->cy}), (std::array{x, y, cx, cy}));
  // Fatal, because the loop below indexes the children by the number of rows.
  ASSERT_EQ(d->children.size(), rows.size());
  std::size_t i = 0;
  for (const ControlRow &row : rows) {
    const pm::DialogItem &c = d->children[i++];
    SCOPED_TRACE(row.id);
    EXPECT_EQ(c.id, row.id);
    EXPECT_EQ(c.className, row.cls);
    if (row.text) {
      EXPECT_EQ(c.text, row.text);
    }
    EXPECT_EQ(c.style, row.style);
    EXPECT_EQ((std::array{c.x, c.y, c.cx, c.cy}), (std::array{row.x, row.y, row.cx, row.cy}));
    if (row.font) {
      // Fatal, because the first parameter is read next; the font must also be the only one.
      ASSERT_EQ(c.presParams.size(), 1u);
      EXPECT_EQ(c.presParams[0].id, 15u);
      // The value is raw bytes holding a zero-terminated font name, so it can be read as a C
      // string.
      EXPECT_STREQ(reinterpret_cast<const char *>(c.presParams[0].value.data()), row.font);
    } else {
      EXPECT_TRUE(c.presParams.empty());
    }
  }
}

// Class names such as "#3" and "#5" are Presentation Manager's numbered built-in classes, here
// button and static text. The texts of 103, 1002 and 1004 are left unchecked, whereas 1003 must
// start out empty.
TEST(ResourceSet, StartupDialog) {
  ExpectDialog(1001, "Appname Goes Here!", 0x94000080, 0x0003, 57, 34, 267, 103,
               {
                   {2, "#3", "~Ok", 0x80020400, 116, 30, 40, 14, nullptr},
                   {1008, "#5", "Appname Goes Here!", 0x80014501, 4, 85, 259, 15, "18.Helv.Bold"},
                   {103, "#5", nullptr, 0x80014501, 4, 72, 261, 8, "8.Helv.ISO"},
                   {1002, "#5", nullptr, 0x80014501, 5, 64, 259, 8, "8.Helv.ISO"},
                   {1003, "#5", "", 0x80010001, 4, 3, 258, 20, nullptr},
                   {1004, "#5", nullptr, 0x80014501, 5, 56, 259, 8, "8.Helv.ISO"},
               });
}

TEST(ResourceSet, PageDialogs) {
  // The two page dialogs are expected to be alike except for their id and the style of the list
  // box 1002.
  for (auto [id, listStyle] : {std::pair<ULONG, ULONG>{1010, 0x80020002}, {1011, 0x80020008}}) {
    ExpectDialog(id, "Page", 0x14000010, 0, 8, 0, 236, 155,
                 {
                     {1002, "#7", "", listStyle, 9, 6, 220, 108, nullptr},
                     {1004, "#5", "Kliv", 0x80030501, 7, 125, 222, 15, "18.Helv.ISO.bold"},
                     {1005, "#5", "Double-Click on the selection you wish to learn more about.", 0x80010501, 8,
                      112, 221, 10, "8.Helv.ISO"},
                 });
    // Decoded a second time because ExpectDialog checks the parameters of the controls but not
    // those of the dialog itself.
    auto d = pm::DecodeDialogTemplate(pm::FindResource(0, pm::ResourceType::Dialog, id));
    ASSERT_EQ(d->presParams.size(), 1u);
    EXPECT_EQ(d->presParams[0].id, 3u);  // background colour 0xCCCCCC
    EXPECT_EQ(d->presParams[0].value,
              (std::vector<std::byte>{std::byte{0xCC}, std::byte{0xCC}, std::byte{0xCC}, std::byte{0}}));
  }
}

}  // namespace
