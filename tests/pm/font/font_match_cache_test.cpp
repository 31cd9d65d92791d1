// Face matches kept between runs: answered as fontconfig answers while the
// stamp holds, a miss as soon as anything fontconfig depends on changes, and a
// damaged or faked file never believed.
#include "gpi/font_match.h"
#include "gpi/font_match_cache.h"
#include "support/scratch.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace pm {
namespace {

using kliv::test::ScopedEnv;
using kliv::test::ScratchDir;

std::string Slurp(const std::string &path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

void Put(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

void ExpectSameFace(const FaceFile &a, const FaceFile &b) {
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.family, b.family);
  EXPECT_EQ(a.embolden, b.embolden);
  EXPECT_EQ(a.oblique, b.oblique);
}

// Moves a path's modification time by a second, as an edit or an install would.
void Touch(const std::string &path) {
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec += 1;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FontMatchCache, KeptAnswersAreFontconfigsAnswers) {
  ScratchDir dir;
  const std::string file = dir / "cache/pm/font-matches";
  const char *names[] = {"8.Helv", "10.Tms Rmn.Bold", "10.Courier.Italic", "9.WarpSans.Bold.Italic",
                         "12.No Such Face At All", "14.System Monospaced.Bold"};
  {
    FaceMatchCache fresh(file);
    EXPECT_FALSE(fresh.Load());
    for (const char *name : names) {
      FontRequest request = *ParseFontNameSize(name);
      std::optional<FaceFile> face = MatchFaceWithFontconfig(request);
      ASSERT_TRUE(face) << name;
      fresh.Store(request, *face, FontConfigurationPaths);
    }
  }
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir / "cache/pm").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  FaceMatchCache kept(file);
  ASSERT_TRUE(kept.Load());
  for (const char *name : names) {
    SCOPED_TRACE(name);
    FontRequest request = *ParseFontNameSize(name);
    std::optional<FaceFile> answer = kept.Find(request);
    ASSERT_TRUE(answer);
    ExpectSameFace(*answer, *MatchFaceWithFontconfig(request));
  }
  // Another size or style is another question.
  EXPECT_FALSE(kept.Find(*ParseFontNameSize("11.Helv")));
  EXPECT_FALSE(kept.Find(*ParseFontNameSize("8.Helv.Bold")));
  EXPECT_FALSE(kept.Find(*ParseFontNameSize("8.Helvetica")));
}

// A configuration of its own in a scratch folder, and a record whose answer no
// fontconfig would give: believed while the stamp holds, never after a change.
class FontMatchStamp : public ::testing::Test {
 protected:
  void SetUp() override {
    conf = dir.Write("etc/fonts.conf", "<fontconfig/>\n");
    fonts = (dir / "fonts");
    face = dir.Write("fonts/Bogus.ttf", "not a font");
    file = dir / "cache/font-matches";
    bogus.path = face;
    bogus.index = 3;
    bogus.family = "Bogus Family";
    bogus.embolden = true;
    FaceMatchCache cache(file);
    cache.Store(request, bogus, [&] { return std::vector<std::string>{conf, fonts, dir / "etc/missing.conf"}; });
  }

  bool Believed() {
    FaceMatchCache cache(file);
    bool loaded = cache.Load();
    std::optional<FaceFile> answer = cache.Find(request);
    EXPECT_EQ(loaded, answer.has_value());
    if (answer) ExpectSameFace(*answer, bogus);
    return loaded;
  }

  ScratchDir dir;
  // The first variable of every stamp has a value, for the damage done to it below.
  ScopedEnv fontconfigFile{"FONTCONFIG_FILE", std::getenv("FONTCONFIG_FILE") ? std::getenv("FONTCONFIG_FILE") : "/none"};
  std::string conf, fonts, face, file;
  FontRequest request = *ParseFontNameSize("8.Helv");
  FaceFile bogus;
};

TEST_F(FontMatchStamp, AnyChangeFontconfigWouldSeeIsAMiss) {
  ASSERT_TRUE(Believed());
  struct Change {
    const char *what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"configuration file edited", [&] { Touch(conf); }},
      {"font folder changed", [&] { Touch(fonts); }},
      {"font installed", [&] { dir.Write("fonts/New.ttf", "x"); }},
      {"optional configuration file appears", [&] { dir.Write("etc/missing.conf", "<fontconfig/>"); }},
      {"face file replaced in place", [&] { Put(face, "another font"); }},
      {"face file removed", [&] { std::filesystem::remove(face); }},
  };
  for (const Change &change : changes) {
    SCOPED_TRACE(change.what);
    SetUp();
    ASSERT_TRUE(Believed());
    change.make();
    EXPECT_FALSE(Believed());
  }
  const char *variables[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LANG", "HOME"};
  for (const char *name : variables) {
    SCOPED_TRACE(name);
    SetUp();
    {
      const char *now = std::getenv(name);
      ScopedEnv changed(name, std::string(now ? now : "") + "/elsewhere");
      EXPECT_FALSE(Believed());
    }
    EXPECT_TRUE(Believed());
  }
}

TEST_F(FontMatchStamp, AMissIsAnsweredAfreshAndWrittenOver) {
  Touch(conf);
  FaceMatchCache cache(file);
  EXPECT_FALSE(cache.Load());
  FaceFile fresh = bogus;
  fresh.family = "Fresh Family";
  cache.Store(request, fresh, [&] { return std::vector<std::string>{conf, fonts}; });
  FaceMatchCache next(file);
  ASSERT_TRUE(next.Load());
  ExpectSameFace(*next.Find(request), fresh);
}

// The bytes of a record with its checksum made good again, so that the bounds
// checks themselves are what refuses it.
std::string Resummed(std::string bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  const std::size_t magic = std::string_view("pm font matches 3\n").size();
  for (std::size_t i = magic; i < bytes.size() - 8; ++i) {
    hash ^= static_cast<unsigned char>(bytes[i]);
    hash *= 1099511628211ull;
  }
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
  return bytes;
}

TEST_F(FontMatchStamp, DamagedFilesAreIgnoredAndRewritten) {
  const std::string good = Slurp(file);
  ASSERT_TRUE(ParseFaceMatches(good));
  // Where the first stamped path's length is: past the magic and the environment.
  FaceMatchRecord record = *ParseFaceMatches(good);
  std::size_t envBytes = 4;
  for (const EnvStamp &e : record.env) envBytes += 2 + e.name.size() + 1 + 2 + e.value.value_or("").size();
  const std::size_t paths = 18 + envBytes;
  auto with = [&](std::size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return Resummed(s);
  };
  // The one face, before the fallbacks flag, the empty measure, no widths and the checksum: "Helv",
  // points, two flags, path, index, family, two flags.
  const std::size_t tail = 1 + 2 + 4;
  const std::size_t firstFace = good.size() - 8 - tail - (6 + 4 + 2 + 2 + face.size() + 4 + 2 + 12 + 2);
  // The places the table below damages.
  ASSERT_EQ(good.substr(22, 2 + 15 + 1), std::string("\x0f\x00" "FONTCONFIG_FILE\x01", 18));
  ASSERT_EQ(good.substr(paths, 4), std::string("\x04\x00\x00\x00", 4));  // the three given and the face file
  ASSERT_EQ(good.substr(paths + 6, conf.size()), conf);
  ASSERT_EQ(good.substr(firstFace + 2, 4), "Helv");
  ASSERT_EQ(good.substr(firstFace + 14, face.size()), face);
  struct Case {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"magic only", "pm font matches 3\n"},
      {"truncated", good.substr(0, good.size() / 2)},
      {"last byte missing", good.substr(0, good.size() - 1)},
      {"wrong magic", "pm font matches 9\n" + good.substr(18)},
      {"a byte flipped", good.substr(0, 40) + static_cast<char>(good[40] ^ 1) + good.substr(41)},
      {"trailing bytes", Resummed(good.substr(0, good.size() - 8) + "xx" + good.substr(good.size() - 8))},
      {"unset variable with a value", with(39, std::string("\x00", 1))},
      {"absurd path count", with(paths, std::string("\xff\xff\xff\xff", 4))},
      {"path count past the end", with(paths, std::string("\x00\x01\x00\x00", 4))},
      {"path length past the end", with(paths + 4, std::string("\xff\xff", 2))},
      {"relative path", with(paths + 6, "x")},
      {"no such kind", with(paths + 6 + conf.size(), std::string("\x09\x00\x00\x00", 4))},
      {"absurd face count", with(firstFace - 4, std::string("\xff\xff\xff\x7f", 4))},
      {"point size zero", with(firstFace + 6, std::string("\x00\x00\x00\x00", 4))},
      {"point size absurd", with(firstFace + 6, std::string("\x00\x00\x01\x00", 4))},
      {"flag not a flag", with(firstFace + 10, "\x07")},
      {"fallbacks flag not a flag", with(good.size() - 8 - tail, "\x02")},
      {"face file not stamped", with(firstFace + 15, "X")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseFaceMatches(c.bytes));
    Put(file, c.bytes);
    FaceMatchCache cache(file);
    EXPECT_FALSE(cache.Load());
    EXPECT_FALSE(cache.Find(request));
    cache.Store(request, bogus, [&] { return std::vector<std::string>{conf, fonts}; });
    EXPECT_TRUE(Believed());
  }
  // Only a plain file is read, not one that a link puts in its place, nor a
  // pipe, which is not waited on; the next answer takes the place of either.
  std::string real = dir / "real";
  std::filesystem::rename(file, real);
  std::filesystem::create_symlink(real, file);
  EXPECT_FALSE(Believed());
  std::filesystem::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(Believed());
  FaceMatchCache(file).Store(request, bogus, [&] { return std::vector<std::string>{conf, fonts}; });
  EXPECT_TRUE(Believed());
}

TEST_F(FontMatchStamp, WidthsHoldForTheirFaceFileSizeAndMeasureOnly) {
  {
    FaceMatchCache cache(file);
    ASSERT_TRUE(cache.Load());
    cache.KeepWidth(bogus, 8, 120, "way one", 7);
    cache.KeepWidth(bogus, 10, 120, "way one", 9);
  }
  FaceMatchCache next(file);
  ASSERT_TRUE(next.Load());
  EXPECT_EQ(next.FindWidth(bogus, 8, 120, "way one"), 7);
  EXPECT_EQ(next.FindWidth(bogus, 10, 120, "way one"), 9);
  FaceFile regular = bogus, otherIndex = bogus, oblique = bogus;
  regular.embolden = false;
  otherIndex.index = 4;
  oblique.oblique = true;  // slanting moves no advance
  EXPECT_FALSE(next.FindWidth(bogus, 8, 96, "way one"));
  EXPECT_FALSE(next.FindWidth(bogus, 9, 120, "way one"));
  EXPECT_FALSE(next.FindWidth(bogus, 8, 120, "way two"));
  EXPECT_FALSE(next.FindWidth(regular, 8, 120, "way one"));
  EXPECT_FALSE(next.FindWidth(otherIndex, 8, 120, "way one"));
  EXPECT_EQ(next.FindWidth(oblique, 8, 120, "way one"), 7);
  // Measuring another way drops the old widths; a face file the record has not stamped is not kept.
  next.KeepWidth(bogus, 8, 96, "way two", 6);
  FaceFile stray = bogus;
  stray.path = dir.Write("elsewhere/Stray.ttf", "x");
  next.KeepWidth(stray, 8, 96, "way two", 5);
  FaceMatchCache third(file);
  ASSERT_TRUE(third.Load());
  EXPECT_EQ(third.FindWidth(bogus, 8, 96, "way two"), 6);
  EXPECT_FALSE(third.FindWidth(bogus, 8, 120, "way one"));
  EXPECT_FALSE(third.FindWidth(bogus, 8, 120, "way two"));
  EXPECT_FALSE(third.FindWidth(stray, 8, 96, "way two"));
  // Forged widths under a good checksum are not read.
  const FaceMatchRecord good = *ParseFaceMatches(Slurp(file));
  ASSERT_EQ(good.widths.size(), 1u);
  struct Case {
    const char *what;
    std::function<void(KeptWidth &)> forge;
  } cases[] = {
      {"width zero", [](KeptWidth &k) { k.width = 0; }},
      {"width absurd", [](KeptWidth &k) { k.width = 1 << 30; }},
      {"resolution zero", [](KeptWidth &k) { k.dpi = 0; }},
      {"point size absurd", [](KeptWidth &k) { k.points = 100000; }},
      {"index absurd", [](KeptWidth &k) { k.index = -1; }},
      {"face file not stamped", [&](KeptWidth &k) { k.path = stray.path; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    FaceMatchRecord forged = good;
    c.forge(forged.widths[0]);
    EXPECT_FALSE(ParseFaceMatches(SerializeFaceMatches(forged)));
  }
  // A face file changed in place loses its widths with its match.
  Put(face, "another font");
  FaceMatchCache changed(file);
  EXPECT_FALSE(changed.Load());
  EXPECT_FALSE(changed.FindWidth(bogus, 8, 96, "way two"));
}

// The process's own matching: with a kept answer whose stamp holds, the answer
// is taken as it stands and fontconfig is never started. Only in a process of
// its own (as CTest runs each test), where no other test has started it.
TEST(FontMatchCache, AWarmProcessNeverStartsFontconfig) {
  if (FontconfigStarted()) GTEST_SKIP() << "fontconfig already started by an earlier test in this process";
  ScratchDir dir;
  ScopedEnv cache("XDG_CACHE_HOME", dir / "cache");
  const std::string face = std::string(KLIV_BINARY_DIR) + "/test-fonts/files/LiberationSans-Regular.ttf";
  ASSERT_TRUE(std::filesystem::exists(face));
  FaceFile kept{face, 0, "Kept Family", false, true};
  FaceMatchCache(FaceMatchFilePath()).Store(*ParseFontNameSize("8.Helv"), kept,
                                            [&] { return std::vector<std::string>{dir.Write("fonts.conf", "")}; });
  PrepareFontsAhead();
  std::optional<FaceFile> answer = MatchFace(*ParseFontNameSize("8.Helv"));
  ASSERT_TRUE(answer);
  ExpectSameFace(*answer, kept);
  EXPECT_FALSE(FontconfigStarted());
  // A question the file cannot answer starts fontconfig and is kept as well.
  ASSERT_TRUE(MatchFace(*ParseFontNameSize("10.Courier")));
  EXPECT_TRUE(FontconfigStarted());
  FaceMatchCache after(FaceMatchFilePath());
  ASSERT_TRUE(after.Load());
  EXPECT_TRUE(after.Find(*ParseFontNameSize("10.Courier")));
  EXPECT_TRUE(after.Find(*ParseFontNameSize("8.Helv")));
  EXPECT_FALSE(after.UsedFallbacks());
  // Once a run has needed fallback faces, the next one reads the configuration ahead again.
  FallbackFaces fallbacks(*ParseFontNameSize("8.Helv"));
  FaceMatchCache noted(FaceMatchFilePath());
  ASSERT_TRUE(noted.Load());
  EXPECT_TRUE(noted.UsedFallbacks());
}

}  // namespace
}  // namespace pm
