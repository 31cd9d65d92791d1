// PM_TRACE=listbox: each message the list box handled with its answer, the
// text of what is inserted (quoted, control characters escaped), and what it
// told its owner, before the line of the message that made it tell.
#include "listbox_fixture.h"
#include "support/trace_capture.h"

#include <string>
#include <vector>

namespace lbtest {
namespace {

using kliv::test::Joined;
using kliv::test::TraceHex;

TEST_F(ListBoxTest, TheListBoxTraceShowsItsMessagesAndNotifications) {
  HWND list = MakeList(0);
  msgseq::Pump(hab);
  const std::vector<std::string> lines = kliv::test::TraceLinesOf("listbox", [&] {
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP("one \"1\"\t"));
    WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
  });
  const std::string hwnd = TraceHex(list);
  const std::vector<std::string> expected = {
      " " + hwnd + " LM_INSERTITEM",
      " " + hwnd + " tells " + TraceHex(top) + " LN_SELECT",
      " " + hwnd + " LM_SELECTITEM",
  };
  ASSERT_EQ(lines.size(), expected.size()) << Joined(lines);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].rfind("pm:listbox:t", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
  }
  EXPECT_NE(lines[0].find(" \"one \\x22"
                          "1\\x22\\x09\" -> 0"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[2].find("-> 1"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace lbtest
