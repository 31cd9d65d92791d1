// kvc load runs the notebook's loader and prints what it posts, then the model.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch.h"

namespace {

using Result = kliv::test::ProgramResult;

class KvcLoad : public ::testing::Test {
 protected:
  Result Run(const std::vector<std::string> &args) {
    return kliv::test::RunProgram(KLIV_BINARY_DIR "/bin/kvc", args, output.path());
  }

  // The data files lie apart from the folder handed to RunProgram, so they are found only through
  // --dir.
  kliv::test::ScratchDir notebook;
  kliv::test::ScratchDir output;
};

TEST_F(KvcLoad, PrintsTheMessagesInOrderThenTheSumAndTheModel) {
  notebook.Write("KLIV.DAT", "PAGE Tools d h b\nITEM a - - x w\nTITLE = \"open\nITEM b - - y w\n");
  notebook.Write("extra.dat", "WIDTH 50\n");
  const std::string dir = notebook.path().string();
  Result r = Run({"load", "--dir", dir, "--screen", "800x600", "KLIV.DAT", "missing.dat", "extra.dat"});
  EXPECT_EQ(r.status, 1);  // the loader reported faults
  EXPECT_EQ(r.err, "");
  const std::string head = "progress\n"
                           "report kind=1 line=3\n"
                           "report kind=3 file=" + dir + "/missing.dat' or '" +
                           std::filesystem::current_path().string() + "/missing.dat\n"
                           "progress\nprogress\nprogress\ncomplete\n"
                           "PerK=1536\n";
  ASSERT_EQ(r.out.substr(0, head.size()), head);
  const std::string json = r.out.substr(head.size());
  EXPECT_EQ(json.front(), '{');
  // 50 and 35 percent of 800 x 600, centred.
  for (const char *member : {"\"FrameCx\": 400", "\"FrameCy\": 210", "\"FrameX\": 200", "\"MaxCx\": 792",
                             "\"title\": \"Tools\"", "\"exec\": \"b\"", "\"kind\": 3"}) {
    EXPECT_NE(json.find(member), std::string::npos) << member;
  }
}

TEST_F(KvcLoad, RefusesWhatItCannotUse) {
  // In turn: a folder that does not exist, an option without its value, a screen size without a
  // height, and an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {"load", "--dir", (notebook.path() / "absent").string()},
      {"load", "--dir"},
      {"load", "--screen", "800"},
      {"load", "--verbose"},
  };
  for (const auto &args : cases) {
    SCOPED_TRACE(args.back());
    Result r = Run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage: kvc load [--dir DIR] [--screen WxH] [--bytes] [WORD...]"), std::string::npos) << r.err;
  }
}

}  // namespace
