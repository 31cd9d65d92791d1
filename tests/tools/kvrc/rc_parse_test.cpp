/*
 * Checks that resource script text becomes the right records, and that these survive being
 * compiled. ParseScript fills a Script whose maps are keyed by resource id and collects errors
 * with their lines, going on after a fault. The records then pass through an encoder and its
 * decoder and must compare equal. Cut or overlong templates must be refused.
 */
#include "rc_emit.h"
#include "rc_script.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT rather than ASSERT because a fatal assertion cannot stand in a function that returns
// a value. Each parse error becomes a failure of its own, with its line in the script.
kvrc::Script ParseOk(std::string_view text) {
  kvrc::Script script;
  std::vector<kvrc::Error> errors;
  EXPECT_TRUE(kvrc::ParseScript(text, script, errors));
  for (const auto &e : errors) ADD_FAILURE() << e.line << ": " << e.message;
  return script;
}

TEST(ResourceScript, EveryKind) {
  kvrc::Script s = ParseOk(R"(
    // strings with escapes
    STRINGTABLE { 10 "plain" 11 "a \"quoted\" \\ tab\t hex\x41" }
    POINTER 1 "app.ico"
    ACCELTABLE 5 { "F" 6552 AF_CHAR | AF_CONTROL  0x70 7 AF_VIRTUALKEY }
    HELPTABLE 300 { HELPITEM 1, 301, 1000 HELPITEM 1010, 301, 1000 }
    HELPSUBTABLE 301 SUBITEMSIZE 2 { HELPSUBITEM 1002, 1000 HELPSUBITEM 2, 1000 }
    DIALOG 1001 "Title" 57, 34, 267, 103, WS_VISIBLE | FS_DLGBORDER FRAME FCF_TITLEBAR | FCF_SYSMENU
    {
      PRESPARAM PP_BACKGROUNDCOLOR 0xCCCCCC
      CONTROL DID_CANCEL BUTTON "~Ok" 116, 30, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFAULT
      CONTROL 1008 STATIC "Name" -4, 85, 259, 15, SS_TEXT { FONT "18.Helv.Bold" }
      CONTROL 7 "MyClass" "" 0, 0, 1, 1, 0
    }
  )");
  EXPECT_EQ(s.strings.at(10), "plain");
  EXPECT_EQ(s.strings.at(11), "a \"quoted\" \\ tab\t hexA");
  EXPECT_EQ(s.pointers.at(1), "app.ico");
  ASSERT_EQ(s.accelTables.at(5).size(), 2u);
  // The script gives key, command, flags, but the record holds flags, key, command. AF_CHAR 0x01
  // with AF_CONTROL 0x10 makes 0x11.
  EXPECT_EQ(s.accelTables.at(5)[0], (pm::AccelEntry{0x11, 'F', 6552}));
  EXPECT_EQ(s.accelTables.at(5)[1], (pm::AccelEntry{0x02, 0x70, 7}));
  // The subtable id 301 is 0x12D and is stored with FFFF in the upper half.
  EXPECT_EQ(s.helpTables.at(300)[1], (pm::HelpTableEntry{1010, 0xFFFF012D, 1000}));
  EXPECT_EQ(s.helpSubtables.at(301).items.size(), 2u);

  const pm::DialogItem &d = s.dialogs.at(1001);
  EXPECT_EQ(d.className, "#1");
  // WS_VISIBLE 0x80000000 with FS_DLGBORDER 0x80; the frame flags below are FCF_TITLEBAR 1 and
  // FCF_SYSMENU 2, kept in a field apart from the style.
  EXPECT_EQ(d.style, 0x80000080u);
  EXPECT_EQ(d.frameFlags, 3u);
  EXPECT_EQ(d.x, 57);
  EXPECT_EQ(d.cy, 103);
  ASSERT_EQ(d.presParams.size(), 1u);
  EXPECT_EQ(d.presParams[0].id, 3u);
  // The colour is held as a 32-bit number, low byte first, so 0xCCCCCC takes four bytes and the
  // last is zero.
  EXPECT_EQ(d.presParams[0].value, (std::vector<std::byte>{std::byte{0xCC}, std::byte{0xCC}, std::byte{0xCC}, std::byte{0}}));
  ASSERT_EQ(d.children.size(), 3u);
  EXPECT_EQ(d.children[0].id, 2);
  EXPECT_EQ(d.children[0].className, "#3");
  // WS_VISIBLE 0x80000000, WS_TABSTOP 0x20000 and BS_DEFAULT 0x400 combined.
  EXPECT_EQ(d.children[0].style, 0x80020400u);
  EXPECT_EQ(d.children[1].x, -4);
  EXPECT_EQ(d.children[1].presParams[0].id, 15u);
  EXPECT_EQ(d.children[1].presParams[0].value.size(), 13u);  // "18.Helv.Bold" and its zero
  EXPECT_EQ(d.children[2].className, "MyClass");

  // The compiled forms read back into the same records.
  EXPECT_EQ(pm::DecodeDialogTemplate(pm::EncodeDialogTemplate(d)), d);
  EXPECT_EQ(pm::DecodeAccelTable(pm::EncodeAccelTable(s.accelTables.at(5))), s.accelTables.at(5));
  EXPECT_EQ(pm::DecodeHelpTable(pm::EncodeHelpTable(s.helpTables.at(300))), s.helpTables.at(300));
  EXPECT_EQ(pm::DecodeHelpSubtable(pm::EncodeHelpSubtable(s.helpSubtables.at(301))), s.helpSubtables.at(301));
}

TEST(ResourceScript, ErrorsCarryTheirLines) {
  struct Case {
    const char *text;
    int line;
    const char *message;
  } cases[] = {
      {"STRINGTABLE {\n 1 \"a\"\n 1 \"b\" }", 3, "duplicate string 1"},
      {"\n\nSTRINGTABLE { 1 \"open }", 3, "string without its closing quote"},
      {"DIALOG 1 \"x\" 1, 2, 3, 4, WS_VISBLE {}", 1, "unknown symbol 'WS_VISBLE'"},
      {"\nDIALOG 1 \"x\" 1, 2, 3 {}", 2, "expected a coordinate"},
      {"BITMAP 3 \"x\"", 1, "unknown resource statement 'BITMAP'"},
      {"STRINGTABLE { 70000 \"x\" }", 1, "id 70000 is out of range"},
      {"ACCELTABLE 1 { \"FF\" 2 AF_CHAR }", 1, "an accelerator key is one character"},
      {"DIALOG 1 \"x\" 1, 2, 3, 4, 0 {\n CONTROL 5 COMBOBOX \"\" 0, 0, 1, 1, 0 }", 2, "unknown control class 'COMBOBOX'"},
      {"STRINGTABLE { 1 \"a\" \n 2 @ }", 2, "unexpected character '@'"},
  };
  for (const Case &c : cases) {
    kvrc::Script script;
    std::vector<kvrc::Error> errors;
    EXPECT_FALSE(kvrc::ParseScript(c.text, script, errors)) << c.text;
    ASSERT_FALSE(errors.empty()) << c.text;
    // Only the first error is compared, since one fault may lead to more.
    EXPECT_EQ(errors[0].line, c.line) << c.text;
    EXPECT_EQ(errors[0].message, c.message) << c.text;
  }
}

TEST(ResourceScript, ParsingGoesOnAfterAnError) {
  kvrc::Script script;
  std::vector<kvrc::Error> errors;
  // The first and last statements each give one error, and the string table between them must
  // still be read. This fails if the parser stops at a fault or skips past the next statement.
  EXPECT_FALSE(kvrc::ParseScript("POINTER x\nSTRINGTABLE { 1 \"kept\" }\nDIALOG", script, errors));
  EXPECT_EQ(script.strings.at(1), "kept");
  EXPECT_EQ(errors.size(), 2u);
}

TEST(ResourceScript, MalformedCompiledTemplatesAreRefused) {
  pm::DialogItem frame;
  frame.className = "#1";
  frame.children.resize(2);
  std::vector<std::byte> bytes = pm::EncodeDialogTemplate(frame);
  // Tries every proper prefix, from no bytes to all but the last. With two children in the
  // template, the cuts fall inside the items as well as at the start.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    EXPECT_FALSE(pm::DecodeDialogTemplate(std::span(bytes).first(cut))) << cut;
  // A surplus byte is refused too, so the decoder must account for the whole input.
  bytes.push_back(std::byte{0});
  EXPECT_FALSE(pm::DecodeDialogTemplate(bytes));
}

}  // namespace
