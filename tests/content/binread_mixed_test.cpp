#include "content/datafile.h"
#include "content/globals.h"
#include "content/report_list.h"
#include "support/kvfile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using kliv_test::KvFile;

// Text, binary and text files read in a row share the current page: the
// binary file's "*dummy*" page and entries continue the text file's last page,
// and the entries of the next text file follow them.
TEST(MixedDataFiles, TextBinaryTextContinueOnePage) {
  ReleaseModel();
  char dir[] = "/tmp/binread_mixed_XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string first = std::string(dir) + "/first.dat", second = std::string(dir) + "/second.kv",
                    third = std::string(dir) + "/third.dat";
  std::ofstream(first) << "PAGE \"Other\" \"\" \"\" \"\"\nPAGE \"Tools\" \"\" \"\" \"\"\nITEM t1 \"\" \"\" "
                          "\"\"\nITEM t2 \"\" \"\" \"\"\n";
  std::ofstream(second, std::ios::binary)
      << KvFile().Page("*dummy*", "", "", "").Item("b1", "", "", "", "").Item("b2", "", "", "", "").Bytes();
  std::ofstream(third) << "ITEM t3 \"\" \"\" \"\"\nITEM t4 \"\" \"\" \"\"\n";
  ULONG error = 0;
  ReportList reports;
  for (const std::string &name : {first, second, third}) EXPECT_TRUE(ReadDataFile(Content, reports, name.c_str(), &error));
  EXPECT_TRUE(reports.Take().empty());

  std::string titles, execs;
  for (PAGE_PTR p = top_page_ptr; p != nullptr; p = p->next) titles += std::string(p->title) + ";";
  for (ITEM_PTR i = page_ptr->items; i != nullptr; i = i->next) execs += std::string(i->exec) + ";";
  EXPECT_EQ(titles, "Other;Tools;");
  EXPECT_EQ(execs, "t1;t2;b1;b2;t3;t4;");
  std::remove(first.c_str());
  std::remove(second.c_str());
  std::remove(third.c_str());
  rmdir(dir);
  ReleaseModel();
}

}  // namespace
