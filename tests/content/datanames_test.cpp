// Where a word of the command line is looked for: beside the program first,
// then in the current folder; "./" and "../" only in the current folder.
#include "content/datanames.h"

#include <gtest/gtest.h>

#include "support/scratch.h"

#include <unistd.h>

#include <filesystem>

namespace {

using kliv::test::ScratchDir;

class InFolder {
 public:
  explicit InFolder(const std::filesystem::path &dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(DataNames, BesideTheProgramFirstThenTheCurrentFolder) {
  ScratchDir root;
  const std::string program = root / "lib/";
  const std::string here = root / "notes/";
  root.Write("lib/A.DAT", "");
  root.Write("lib/B.KV", "");
  root.Write("notes/A.DAT", "");
  root.Write("notes/C.DAT", "");
  root.Write("notes/D.KV", "");
  root.Write("notes/sub/E.DAT", "");
  root.Write("other/F.DAT", "");
  InFolder cd(here);
  struct Case {
    const char *word;
    std::string name;
    bool found;
  } cases[] = {
      {"A.DAT", program + "A.DAT", true},
      {"B", program + "B.KV", true},
      {"C.DAT", here + "C.DAT", true},
      {"D", here + "D.KV", true},
      {"sub/E.DAT", here + "sub/E.DAT", true},
      {"./A.DAT", here + "A.DAT", true},
      {"./B", here + "B", false},
      {"../other/F.DAT", here + "../other/F.DAT", true},
      {"", program, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.word);
    const DATAFILEPLACE place = FindDataFile(program, c.word);
    EXPECT_EQ(place.name, c.name);
    EXPECT_EQ(place.found, c.found);
  }
  const std::string absolute = root / "other/F.DAT";
  EXPECT_EQ(FindDataFile(program, absolute).name, absolute);

  // Found nowhere: the message names both places.
  const DATAFILEPLACE missing = FindDataFile(program, "my.dat");
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(missing.lookedAt, program + "my.dat' or '" + here + "my.dat");
  EXPECT_EQ(FindDataFile(program, "./my.dat").lookedAt, here + "my.dat");

  // The window state knows a notebook by its files' real names.
  EXPECT_EQ(DataFileFullNames(program, {"./A.DAT", "missing", "B", "../other/F.DAT"}),
            (std::vector<std::string>{std::filesystem::canonical(here + "A.DAT").string(),
                                      std::filesystem::canonical(program + "B.KV").string(),
                                      std::filesystem::canonical(absolute).string()}));
}

}  // namespace
