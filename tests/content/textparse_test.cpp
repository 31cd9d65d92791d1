#include <climits>
#include <functional>

#include "content_fixture.h"

namespace {

using Reports = std::vector<DataReport>;

DataReport Quote(ULONG line) { return {ERROR_MISSING_QUOTE, line, {}}; }
DataReport Parsing(ULONG line) { return {ERROR_PARSING, line, {}}; }

struct SettingCase {
  std::vector<std::string> lines;
  // A function and not a value, because the table is built before Parse runs and the field must be
  // read afterwards.
  std::function<std::string()> field;
  std::string expected;
  Reports reports;
};

std::string Title() { return WindowData.WindowTitle; }
std::string FontList() { return WindowData.FontNameSize; }
std::string FontSmall() { return WindowData.FontNameSmall; }
std::string FontLarge() { return WindowData.FontNameLarge; }
std::string Template() { return std::to_string(WindowData.WindowTemplateID); }
std::string Height() { return std::to_string(WindowData.Height); }

std::string Sizes() {
  return std::to_string(WindowData.Width) + "x" + std::to_string(WindowData.Height) + " max " +
         std::to_string(WindowData.MaxCx) + "x" + std::to_string(WindowData.MaxCy) + " min " +
         std::to_string(WindowData.MinCx) + "x" + std::to_string(WindowData.MinCy);
}

using TextParseSettings = ContentTest;

TEST_F(TextParseSettings, KeywordsSetTheLayoutRecord) {
  const std::string longFont(300, 'f');
  const SettingCase cases[] = {
      // Title: separator, then a string with macros.
      {{"TITLE = \"Two Words\""}, Title, "Two Words", {}},
      {{"TITLE \"Two Words\""}, Title, "Words\"", {}},
      {{"TITLE=\"Two Words\""}, Title, "Words\"", {}},
      {{"TITLE = "}, Title, "", {Parsing(1)}},
      {{"TITLE"}, Title, "", {Parsing(1)}},
      {{"TITLE = \"a   b\""}, Title, "a b", {}},
      {{"TITLE = \"  a  b  \""}, Title, " a b ", {}},
      {{"TITLE = \"\""}, Title, "", {}},
      {{"TITLE = \"unterminated words"}, Title, "", {Quote(1)}},
      {{"TITLE = \"a\"b c\" d"}, Title, "a\"b c", {}},
      {{"TITLE = a\"b\""}, Title, "a\"b\"", {}},
      {{"TITLE = first second"}, Title, "first", {}},
      {{"title = lower"}, Title, "lower", {}},
      {{"Titles = x"}, Title, "x", {}},
      {{"\tTITLE = tabbed"}, Title, "Information Notebook", {}},
      {{"TITLE = one", "TITLE = two"}, Title, "two", {}},
      {{"DEFINE M = \"macro text\"", "TITLE = M"}, Title, "macro text", {}},
      {{"DEFINE M = \"macro text\"", "TITLE = \"M\""}, Title, "M", {}},
      {{"DEFINE M = \"macro text\"", "TITLE = m"}, Title, "m", {}},
      // Fonts: separator, then a string without macros, cut to 254 bytes.
      {{"FONT = \"10.Courier\""}, FontList, "10.Courier", {}},
      {{"FONTSMALL = 9.Helv"}, FontSmall, "9.Helv", {}},
      {{"FONTLARGE = 24.Tms"}, FontLarge, "24.Tms", {}},
      {{"FONTSMALLER = 7.Helv"}, FontSmall, "7.Helv", {}},
      {{"FONTSMALL = 7.Helv"}, FontList, "8.Helv.ISO.Bold", {}},
      {{"DEFINE F = 12.Helv", "FONT = F"}, FontList, "F", {}},
      {{"FONT = "}, FontList, "", {Parsing(1)}},
      {{"FONTLARGE = \"18.Helv"}, FontLarge, "", {Quote(1)}},
      {{"FONT = " + longFont}, FontList, longFont.substr(0, 254), {}},
      // The list style.
      {{"LISTBOX TEXTONLY"}, Template, "1011", {}},
      {{"LISTBOX textonly"}, Template, "1011", {}},
      {{"LISTBOX=TEXTONLY"}, Template, "1011", {}},
      {{"LISTBOX \"TEXTONLY\""}, Template, "1011", {}},
      {{"LISTBOX TEXTONLYX"}, Template, "1010", {}},
      {{"LISTBOX"}, Template, "1010", {}},
      {{"LISTBOX TEXTONLY", "LISTBOX ICONS"}, Template, "1011", {}},
      // Numbers: keyword set, so the equals sign and quotes are optional.
      {{"HEIGHT 50"}, Height, "50", {}},
      {{"HEIGHT=50"}, Height, "50", {}},
      {{"HEIGHT = 50"}, Height, "50", {}},
      {{"HEIGHT \"50\""}, Height, "50", {}},
      {{"HEIGHT = -5"}, Height, "-5", {}},
      {{"HEIGHT = 12abc"}, Height, "12", {}},
      {{"HEIGHT = abc"}, Height, "0", {}},
      {{"HEIGHT 99999999999"}, Height, std::to_string(INT_MAX), {}},
      {{"HEIGHT -99999999999"}, Height, std::to_string(INT_MIN), {}},
      {{"HEIGHT 40", "HEIGHT"}, Height, "40", {}},
      {{"WIDTH 1", "HEIGHT 2", "MAXWIDTH 3", "MAXHEIGHT 4", "MINWIDTH 5", "MINHEIGHT 6"},
       Sizes,
       "1x2 max 3x4 min 5x6",
       {}},
      {{}, Sizes, "0x0 max 99x99 min 35x35", {}},
  };
  for (const SettingCase &c : cases) {
    SCOPED_TRACE(c.lines.empty() ? std::string("(no lines)") : c.lines.back());
    ReleaseModel();
    SetWindowDefaults(Content);
    EXPECT_EQ(Parse(c.lines), 0);
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(reports.Take(), c.reports);
    EXPECT_EQ(error, 0u);
  }
}

// The model text has one line per page, P(title|desc|help|tab) and its entries as
// I(exec|parms|icon|desc|workdir), then the macros as D(tag=string).
struct RecordCase {
  std::vector<std::string> lines;
  std::string model;
  Reports reports;
};

using TextParseRecords = ContentTest;

// An open quote swallows the rest of the line. Required operands after it are then missing and
// ERROR_PARSING is reported; ERROR_MISSING_QUOTE remains when the quote opens the last required
// one. The fifth operand of ITEM is optional, so neither its absence nor its open quote is
// reported.
TEST_F(TextParseRecords, LinesBuildPagesEntriesAndMacros) {
  // An ITEM before the first PAGE has no page to join and is dropped with a report. Macros with
  // the same tag are both kept, but the first answers lookups from the top. Quoted words are not
  // looked up: "ED" stays ED while bare ED becomes /usr/bin/editor.
  const RecordCase cases[] = {
      {{"PAGE \"The Title\" \"The desc\" Help Tab"}, "P(The Title|The desc|Help|Tab)\n", {}},
      {{"Pages a b c d"}, "P(a|b|c|d)\n", {}},
      {{"PAGE = a b c"}, "P(=|a|b|c)\n", {}},
      {{"PAGE \"Only title\""}, "P(Only title|||)\n", {Parsing(1)}},
      {{"PAGE \"unterminated a b c"}, "P(|||)\n", {Parsing(1)}},
      {{"PAGE a b c \"unterminated tab"}, "P(a|b|c|)\n", {Quote(1)}},
      {{"PAGE a b c d", "ITEM prog \"-x -y\" icon.ico \"A tool\""},
       "P(a|b|c|d) I(prog|-x -y|icon.ico|A tool|)\n",
       {}},
      {{"PAGE a b c d", "ITEM prog parm icon desc /work"}, "P(a|b|c|d) I(prog|parm|icon|desc|/work)\n", {}},
      {{"PAGE a b c d", "Items prog parm icon desc"}, "P(a|b|c|d) I(prog|parm|icon|desc|)\n", {}},
      {{"PAGE a b c d", "ITEM = prog parm icon"}, "P(a|b|c|d) I(=|prog|parm|icon|)\n", {}},
      {{"PAGE a b c d", "ITEM prog"}, "P(a|b|c|d) I(prog||||)\n", {Parsing(2)}},
      {{"PAGE a b c d", "ITEM prog parm icon \"no end"}, "P(a|b|c|d) I(prog|parm|icon||)\n", {Quote(2)}},
      {{"PAGE a b c d", "ITEM \"no end parm icon desc"}, "P(a|b|c|d) I(||||)\n", {Parsing(2)}},
      {{"PAGE a b c d", "ITEM prog parm icon desc \"no end"}, "P(a|b|c|d) I(prog|parm|icon|desc|)\n", {}},
      {{"PAGE a b c d", "ITEM p1 - - d1", "ITEM p2 - - d2", "PAGE e f g h", "ITEM p3 - - d3"},
       "P(a|b|c|d) I(p1|-|-|d1|) I(p2|-|-|d2|)\nP(e|f|g|h) I(p3|-|-|d3|)\n",
       {}},
      {{"ITEM prog parm icon desc", "PAGE a b c d"}, "P(a|b|c|d)\n", {Parsing(1)}},
      {{"PAGE a b c d e f"}, "P(a|b|c|d)\n", {}},
      // Macros: tag, separator, string; looked up among earlier macros only.
      {{"DEFINE ED = \"/usr/bin/editor\"", "PAGE a b c d", "ITEM ED \"ED\" ed desc"},
       "P(a|b|c|d) I(/usr/bin/editor|ED|ed|desc|)\nD(ED=/usr/bin/editor)",
       {}},
      {{"DEFINE A = first", "DEFINE A = second", "PAGE A b c d"},
       "P(first|b|c|d)\nD(A=first)D(A=second)",
       {}},
      {{"DEFINE A = A"}, "D(A=A)", {}},
      {{"DEFINE A = x", "DEFINE B = A", "DEFINE C = B"}, "D(A=x)D(B=x)D(C=x)", {}},
      {{"DEFINE A = \"x y\"", "DEFINE B = \"A\""}, "D(A=x y)D(B=A)", {}},
      {{"DEFINE"}, "", {Parsing(1)}},
      {{"DEFINE A"}, "D(A=)", {Parsing(1)}},
      {{"DEFINE A ="}, "D(A=)", {Parsing(1)}},
      {{"DEFINE A = \"no end"}, "D(A=)", {Quote(1)}},
      {{"DEFINE \"A\" = x", "PAGE \"A\" b c d"}, "P(A|b|c|d)\nD(\"A\"=x)", {}},
      // Comments and empty lines.
      {{"", "   ", " = \" ", "# a comment", "REM PAGE a b c d", "\tPAGE a b c d"}, "", {}},
      // Reports carry their own line numbers, one per line.
      {{"PAGE a", "", "PAGE b b b \"c", "ITEM x"},
       "P(a|||)\nP(b|b|b|) I(x||||)\n",
       {Parsing(1), Quote(3), Parsing(4)}},
  };
  for (const RecordCase &c : cases) {
    SCOPED_TRACE(c.lines.back());
    ReleaseModel();
    EXPECT_EQ(Parse(c.lines), 0);
    EXPECT_EQ(DescribeModel(), c.model);
    EXPECT_EQ(reports.Take(), c.reports);
    EXPECT_EQ(error, 0u);
  }
}

TEST_F(TextParseRecords, MissingOperandsShareTheEmptyStringAndMacrosShareTheirs) {
  Parse({"DEFINE T = \"shared text\"", "PAGE \"\" T", "ITEM T T"});
  ASSERT_NE(top_page_ptr, nullptr);
  ITEM_PTR item = top_page_ptr->items;
  ASSERT_NE(item, nullptr);
  // These compare addresses, not text. Several pointers lead to the macro's one string, so code
  // that releases the model must not free it once per pointer.
  EXPECT_EQ(top_page_ptr->desc, top_define_ptr->string);
  EXPECT_EQ(item->exec, top_define_ptr->string);
  EXPECT_EQ(item->parms, top_define_ptr->string);
  // Two quotes make a fresh empty string, a missing operand the shared one.
  EXPECT_NE(top_page_ptr->title, pEmptyString);
  EXPECT_EQ(top_page_ptr->help, pEmptyString);
  EXPECT_EQ(item->icon, pEmptyString);
  EXPECT_EQ(item->desc, pEmptyString);
  EXPECT_EQ(item->workdir, pEmptyString);
  EXPECT_EQ(item->hPtr.load(), 0u);
  EXPECT_EQ(page_ptr, top_page_ptr);
  EXPECT_EQ(define_ptr, top_define_ptr);
  EXPECT_EQ(reports.Take(), (Reports{Parsing(2), Parsing(3)}));
}

TEST_F(TextParseRecords, GetStringReportsThroughTheCallersErrorCode) {
  struct Case {
    const char *line;
    const char *text;
    ULONG error;
  };
  const Case cases[] = {
      {"KEY \"quoted words\"", "quoted words", 0},
      {"KEY bare", "bare", 0},
      {"KEY", "", ERROR_PARSING},
      {"KEY \"open", "", ERROR_MISSING_QUOTE},
      {"KEY \"", "", ERROR_MISSING_QUOTE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    mc_strtok(line.data(), " ");
    ULONG e = 7;
    PSZ s = GetString(Content, FALSE, &e);
    EXPECT_STREQ(s, c.text);
    EXPECT_EQ(e, c.error == 0 ? 7u : c.error);
  }
  EXPECT_TRUE(reports.Take().empty());
}

// Lookups find the first macro of a tag, also one defined after the last
// lookup, and follow a model that was released and built anew.
TEST_F(TextParseRecords, MacroLookupsFindTheFirstMacroOfATag) {
  auto lookUp = [](BOOL fMacros, const char *word) {
    std::string line = std::string("KEY ") + word;
    mc_strtok(line.data(), " ");
    ULONG e = 0;
    return std::string(GetString(Content, fMacros, &e));
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ReleaseModel();
    Parse({"DEFINE A = first", "DEFINE B = b" + std::to_string(round), "DEFINE A = second"});
    EXPECT_EQ(lookUp(TRUE, "A"), "first");
    EXPECT_EQ(lookUp(TRUE, "B"), "b" + std::to_string(round));
    EXPECT_EQ(lookUp(TRUE, "a"), "a") << "tags are compared exactly";
    EXPECT_EQ(lookUp(FALSE, "A"), "A");
    Parse({"DEFINE C = late"});
    EXPECT_EQ(lookUp(TRUE, "C"), "late");
  }
}

TEST_F(TextParseRecords, TrailBytesOfDoubleByteCharactersDoNotSplitOperands) {
  Use932Page();
  // \x81\x20 and \x82\x20 are each one character whose second byte equals a blank; splitting by
  // bytes would break both operands.
  Parse({"PAGE \"\x81\x20x y\" \x82\x20z c d"});
  EXPECT_EQ(DescribeModel(), "P(\x81\x20x y|\x82\x20z|c|d)\n");
  // A long font name is cut before a double-byte character it cannot hold whole.
  const std::string font = std::string(253, 'f') + "\x81\x40tail";
  Parse({"FONT = " + font});
  // 253 single bytes and the pair make 255, one over the limit of 254, so the whole pair is
  // dropped.
  EXPECT_EQ(std::string(WindowData.FontNameSize), font.substr(0, 253));
  EXPECT_TRUE(reports.Take().empty());
}

// The signature is KV in either case at the start of a line, after skipped blanks, equals signs
// and quotes; Kvetch counts too. Parse returns its line number, or 0 when there is none.
TEST_F(TextParseRecords, SignatureEndsTheTextAndComesBeforeKeywords) {
  struct Case {
    std::vector<std::string> lines;
    int signatureLine;
  };
  const Case cases[] = {
      {{"KV"}, 1},
      {{"kv\x01\x02"}, 1},
      {{"Kvetch about this"}, 1},
      {{"  =\"KV"}, 1},
      {{"PAGE a b c d", "TITLE = x", "KVxx"}, 3},
      {{"K V"}, 0},
      {{"PAGE KV b c d"}, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.lines.back());
    ReleaseModel();
    EXPECT_EQ(Parse(c.lines), c.signatureLine);
  }
}

}  // namespace
