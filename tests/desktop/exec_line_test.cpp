// Exec lines as desktop entries write them, through the quoting rules into an
// argument vector, and from there through the data file and the launcher's
// own split back into the same vector, or refused.
#include "desktop/exec_line.h"

#include "content/globals.h"
#include "content/report_list.h"
#include "content/textparse.h"
#include "dbcs/dbcs.h"
#include "dos/cmdline.h"
#include "dos/codepage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;
using namespace std::string_view_literals;

// The program and parameters the data file gives back for an ITEM line.
std::pair<std::string, std::string> ReadBack(const desktop::LaunchLine &line) {
  static const UCHAR singleByte[] = {0, 0};
  BuildDbcsTable(singleByte, sizeof singleByte);
  ReleaseModel();
  ULONG error = 0;
  LONG number = 0;
  ReportList reports;
  for (std::string text : {std::string("PAGE a b c d"), "ITEM " + *desktop::TextFormString(line.exec) + " " +
                                                             *desktop::TextFormString(line.parms) + " \"\" \"d\""}) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    ParseTextLine(Content, reports, buffer.data(), ++number, &error);
  }
  EXPECT_EQ(error, 0u);
  EXPECT_TRUE(reports.Take().empty());
  std::pair<std::string, std::string> back;
  if (top_page_ptr != nullptr && top_page_ptr->items != nullptr)
    back = {top_page_ptr->items->exec, top_page_ptr->items->parms};
  ReleaseModel();
  return back;
}

TEST(ExecLineTest, RealWorldLinesGiveTheirArgumentsAndComeBackFromTheLauncher) {
  const desktop::ExecFields fields{"app-icon", "My App", "/usr/share/applications/app.desktop"};
  struct Case {
    std::string_view exec;  // as written in the file
    Args argv;         // empty: the line is refused
    bool carried;      // the launcher gets exactly argv back
  };
  const Case cases[] = {
      {"vim %F", {"vim"}, true},
      {"firefox-esr %u", {"firefox-esr"}, true},
      {"/usr/bin/gimp-2.10 %U", {"/usr/bin/gimp-2.10"}, true},
      {"\"/opt/My App/bin/app\" --new-window %U", {"/opt/My App/bin/app", "--new-window"}, true},
      {"env GDK_BACKEND=x11 LANG=C prog --x %f", {"env", "GDK_BACKEND=x11", "LANG=C", "prog", "--x"}, true},
      {"sh -c \"echo \\\\$HOME; exec prog\"", {"sh", "-c", "echo $HOME; exec prog"}, true},
      {"bash -c \"cd ~/work && exec make\"", {"bash", "-c", "cd ~/work && exec make"}, true},
      {"prog --title=%c --desktop-file %k", {"prog", "--title=My App", "--desktop-file", fields.location}, true},
      {"prog %i --x", {"prog", "--icon", "app-icon", "--x"}, true},
      {"prog --progress=100%% $HOME", {"prog", "--progress=100%", "$HOME"}, true},
      {"prog --open=%u", {"prog", "--open="}, true},
      {"prog\\sname \"a b c\" last", {"prog", "name", "a b c", "last"}, true},
      {"prog \"ends with blank \"", {"prog", "ends with blank "}, true},
      {"prog x \"\"", {"prog", "x", ""}, true},
      // Valid, but no notebook entry can carry them unchanged.
      {"sh -c \"cd \\\\\"$HOME\\\\\" && prog\"", {"sh", "-c", "cd \"$HOME\" && prog"}, false},
      {"wine \"C:\\\\\\\\Program Files\\\\\\\\x.exe\"", {"wine", "C:\\Program Files\\x.exe"}, false},
      {"prog \"two  blanks\"", {"prog", "two  blanks"}, false},
      {"prog \"\" x", {"prog", "", "x"}, false},
      {"prog \"blank \" x", {"prog", "blank ", "x"}, false},
      {"prog \"line\\nend\"", {"prog", "line\nend"}, false},
      {"bin/prog", {"bin/prog"}, false},
      {"setup.cmd", {"setup.cmd"}, false},
      // Not allowed by the rules, or read otherwise by a shell.
      {"prog 'single quoted'", {}, false},
      {"prog \"unterminated", {}, false},
      {"prog %z", {}, false},
      {"prog --icon=%i", {}, false},
      {"prog \"\\q\"", {}, false},
      {"%f", {}, false},
      // A zero byte would end the data file's string there.
      {"prog --a\0--b"sv, {}, false},
      {"prog \"a\0b\""sv, {}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.exec);
    std::string error;
    const auto argv = desktop::ExecArguments(c.exec, fields, &error);
    if (c.argv.empty()) {
      EXPECT_FALSE(argv);
      EXPECT_FALSE(error.empty());
      continue;
    }
    ASSERT_TRUE(argv) << error;
    EXPECT_EQ(*argv, c.argv);
    const auto line = desktop::CarryArguments(*argv, &error);
    ASSERT_EQ(line.has_value(), c.carried) << error;
    if (!line) continue;
    // What the data file hands the launcher, and how the launcher splits it.
    const auto [exec, parms] = ReadBack(*line);
    EXPECT_EQ(exec, c.argv[0]);
    EXPECT_EQ(pm::SplitProgramInputs(parms, pm::ProcessLeadBytes()), Args(c.argv.begin() + 1, c.argv.end()));
  }
  // Without an icon %i gives no arguments at all.
  std::string error;
  EXPECT_EQ(*desktop::ExecArguments("prog %i", desktop::ExecFields{}, &error), Args{"prog"});
}

}  // namespace
