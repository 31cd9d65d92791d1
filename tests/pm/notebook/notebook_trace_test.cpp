// A page turned by key as PM_TRACE=msg,notebook shows it: the key dispatched
// to the notebook, the notebook telling its owner of the new page, the owner's
// WM_CONTROL, then the notebook's own line for the key with its answer.
#include "display/headless/headless.h"
#include "notebook_fixture.h"
#include "support/trace_capture.h"

#include <string>
#include <vector>

namespace nbtest {
namespace {

using kliv::test::FindLine;
using kliv::test::Joined;
using kliv::test::TraceHex;

TEST_F(NotebookTest, APageTurnShowsInTheTrace) {
  HWND book = MakeBook();
  const std::vector<ULONG> ids = Fill(book, 2);
  WinSetFocus(HWND_DESKTOP, book);
  Settle();
  const std::vector<std::string> lines = kliv::test::TraceLinesOf("msg,notebook", [&] {
    pm::HeadlessKey(VK_PAGEDOWN);
    Settle();
  });
  const std::string hwnd = TraceHex(book);
  const std::string turn = "BKN_PAGESELECTED " + std::to_string(ids[0]) + " -> " + std::to_string(ids[1]);
  const int key = FindLine(lines, {"pm:msg:", "dispatch", hwnd, "WC_NOTEBOOK", "WM_CHAR"});
  const int told = FindLine(lines, {"pm:notebook:", hwnd, "tells", turn}, key);
  const int control = FindLine(lines, {"pm:msg:", "send", "NbTestOwner", "WM_CONTROL"}, told);
  const int handled = FindLine(lines, {"pm:notebook:", hwnd, "WM_CHAR", "-> 1"}, control);
  EXPECT_GE(key, 0) << Joined(lines);
  EXPECT_GT(told, key) << Joined(lines);
  EXPECT_GT(control, told) << Joined(lines);
  EXPECT_GT(handled, control) << Joined(lines);
  EXPECT_GE(FindLine(lines, {"pm:msg:", "dispatch", "WC_NOTEBOOK", "WM_PAINT"}, handled), 0) << Joined(lines);
  EXPECT_EQ(Top(book), ids[1]);
}

}  // namespace
}  // namespace nbtest
