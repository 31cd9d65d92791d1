// The model as an object: built beside the one shown, taking its place whole,
// with its lookups following what it holds.
#include "content/globals.h"
#include "content/model.h"
#include "content/report_list.h"
#include "content/settings.h"
#include "content/textparse.h"
#include "content_fixture.h"

#include <string>
#include <vector>

namespace {

void ParseInto(ContentModel &model, ReportSink &sink, const std::vector<std::string> &lines) {
  ULONG error = 0;
  LONG number = 0;
  for (const std::string &text : lines) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    ParseTextLine(model, sink, buffer.data(), ++number, &error);
  }
}

TEST_F(ContentTest, AModelBuiltBesideTheShownOneTakesItsPlaceWhole) {
  Parse({"TITLE = Shown", "DEFINE ED = vi", "PAGE a b c d", "ITEM ED - - old"});
  PAGE_PTR shownPage = top_page_ptr;

  ContentModel fresh;
  ReportList freshReports;
  SetWindowDefaults(fresh);
  ParseInto(fresh, freshReports, {"TITLE = Fresh", "DEFINE ED = emacs", "PAGE e f g h", "ITEM ED - - new", "ITEM ED"});
  EXPECT_EQ(DescribeModel(), "P(a|b|c|d) I(vi|-|-|old|)\nD(ED=vi)") << "building another model leaves this one";
  EXPECT_TRUE(reports.Take().empty());
  EXPECT_EQ(freshReports.Take(), (std::vector<DataReport>{{ERROR_PARSING, 5, ""}}));

  Content.Swap(fresh);
  EXPECT_EQ(DescribeModel(), "P(e|f|g|h) I(emacs|-|-|new|) I(emacs||||)\nD(ED=emacs)");
  EXPECT_STREQ(WindowData.WindowTitle, "Fresh");
  EXPECT_EQ(Content.EntryCount(), 2u);
  EXPECT_EQ(page_ptr, top_page_ptr);
  // The records of the old model went with it.
  EXPECT_EQ(fresh.TopPage(), shownPage);
  EXPECT_STREQ(fresh.WindowData.WindowTitle, "Shown");

  // Its lookups and appends are the new model's.
  Parse({"ITEM ED - - more"});
  EXPECT_EQ(top_page_ptr->items->next->next->exec, std::string("emacs"));
  fresh.Clear();
  EXPECT_EQ(fresh.TopPage(), nullptr);
  EXPECT_EQ(fresh.FindMacro("ED"), nullptr);
}

// Stored icons are appended and loaded ones put in front; a name finds the
// first record of its base name in list order, whichever way it came.
TEST_F(ContentTest, IconLookupsFindTheFirstRecordInListOrder) {
  ContentModel model;
  model.AppendIcon(model.Strdup("DISK.ICO"), 1);
  model.AppendIcon(model.Strdup("x\\disk.ico"), 2);
  EXPECT_EQ(model.FindIcon("C:\\any\\Disk.Ico")->hPtr, 1u);
  model.PushIcon("D:\\disk.ico", 3);
  EXPECT_EQ(model.FindIcon("disk.ico")->hPtr, 3u);
  model.AppendIcon(model.Strdup("tape.ico"), 4);
  EXPECT_EQ(model.FindIcon("TAPE.ICO")->hPtr, 4u);
  std::vector<HPOINTER> order;
  for (ICONS_PTR p = model.TopIcon(); p != nullptr; p = p->next) order.push_back(p->hPtr);
  EXPECT_EQ(order, (std::vector<HPOINTER>{3, 1, 2, 4}));
  EXPECT_EQ(model.LastIcon()->hPtr, 4u);
  model.ClearIcons();
  EXPECT_EQ(model.FindIcon("disk.ico"), nullptr);
  EXPECT_EQ(model.TopIcon(), nullptr);
}

}  // namespace
