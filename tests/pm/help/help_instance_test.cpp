// Making help instances: where the library is found, the two forms of the help
// table, and what a missing library or a faulty record gives.
#include "help_fixture.h"

#include "core/resources.h"
#include "core/restables.h"

#include <pm/dos.h>

#include <unistd.h>
#include <climits>
#include <filesystem>

namespace {

using helptest::HelpTest;

// The first word is the length of an item in words, here 2. Each item pairs a control id with a
// panel id, so control 1002 leads to panel 2000, and the 0 ends the list.
USHORT subtable[] = {2, 1002, 2000, 0};
// Window id 1 uses the subtable, with 1000 as the extended panel for controls that the subtable
// does not name. The row with id 0 ends the table.
HELPTABLE table[] = {{1, subtable, 1000}, {0, nullptr, 0}};

TEST_F(HelpTest, LibraryIsFoundBesideTheProgramBeforeHelp) {
  CHAR program[PATH_MAX];
  ASSERT_EQ(DosQueryModuleName(NULLHANDLE, sizeof program, program), NO_ERROR);
  // The program's directory is not a scratch directory, so the process id keeps test processes
  // running at once from sharing this file.
  std::string name = "besides-" + std::to_string(::getpid()) + ".hlp";
  std::filesystem::path beside = std::filesystem::path(program).parent_path() / name;
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // instance is created.
  std::ofstream(beside) << ":panel 1000 Beside the program\nText.\n";
  scratch.Write("lib/" + name, ":panel 1000 Along HELP\nText.\n");

  HELPINIT init = Init(table, name.c_str());
  HWND instance = WinCreateHelpInstance(hab, &init);
  // Removing the file before the first ASSERT means that a failure leaves nothing beside the
  // program. The panel must then display although the path is gone.
  std::filesystem::remove(beside);
  ASSERT_NE(instance, NULLHANDLE);
  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(1000), MPVOID);
  EXPECT_EQ(FocusTitle(), "KLIV Help - Beside the program");
  WinDestroyHelpInstance(instance);
}

TEST_F(HelpTest, LibraryByPathAndTitleFromTheLibrary) {
  std::string path = scratch / "lib/TEST.HLP";
  // The record holds only a pointer to the characters of path, so path must outlive the call that
  // creates the instance.
  HELPINIT init = Init(table, path.c_str());
  init.pszHelpWindowTitle = nullptr;
  HWND instance = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(instance, NULLHANDLE);
  WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(1000), MPVOID);
  EXPECT_EQ(FocusTitle(), "Fixture Library Title - General Help");
  WinDestroyHelpInstance(instance);
}

TEST_F(HelpTest, RefusedRecordsGiveNoInstance) {
  // With an item length of 1 there is no room for a panel id beside the control id, so the whole
  // table is refused.
  USHORT shortItems[] = {1, 1002, 0};
  HELPTABLE badSubtable[] = {{1, shortItems, 1000}, {0, nullptr, 0}};
  struct Case {
    const char *name;
    HELPINIT init;
    ULONG code;
  };
  HELPINIT tooShort = Init(table);
  // Init sets cb to 44, the length of a full record.
  tooShort.cb = 40;
  HELPINIT noName = Init(table, "");
  std::string missingDir = scratch / "none/TEST.HLP";
  const Case cases[] = {
      {"a library found nowhere", Init(table, "NOSUCH.HLP"), HMERR_OPEN_LIB_FILE},
      {"a library in a directory that is not there", Init(table, missingDir.c_str()), HMERR_OPEN_LIB_FILE},
      {"no library name", noName, HMERR_NO_HELP_LIBRARY},
      {"a record that is too short", tooShort, HMERR_INVALID_INIT_RECORD},
      {"no help table", Init(nullptr), HMERR_LOAD_HELP_TABLE},
      {"a help table resource that is not there", Init(HelpTableResource(299)), HMERR_LOAD_HELP_TABLE},
      {"a subtable with items of one word", Init(badSubtable), HMERR_LOAD_HELP_TABLE},
  };
  // The loop copies each case because the call writes its return code into the record, and the
  // array is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    HWND focus = WinQueryFocus(HWND_DESKTOP);
    // A value that no case expects shows that the call itself stored the code.
    c.init.ulReturnCode = 12345;
    EXPECT_EQ(WinCreateHelpInstance(hab, &c.init), NULLHANDLE);
    EXPECT_EQ(c.init.ulReturnCode, c.code);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), focus);  // nothing was shown
  }
  EXPECT_EQ(WinCreateHelpInstance(hab, nullptr), NULLHANDLE);
}

TEST_F(HelpTest, HelpTablesFromResourcesOfAModule) {
  constexpr HMODULE kModule = 77;
  // The high word 0xFFFF marks the low word, 401, as a resource id for the subtable. Window 5 has
  // no subtable, so F1 there goes straight to its extended panel 2000.
  const pm::HelpTableEntry entries[] = {{1, 0xFFFF0000u | 401, 1000}, {5, 0, 2000}};
  pm::HelpSubtable sub{2, {{1002, 2000}}};
  // The resource entries point into these vectors, so they are static and outlive the test along
  // with the registration.
  static const std::vector<std::byte> tableBytes = pm::EncodeHelpTable(entries);
  static const std::vector<std::byte> subBytes = pm::EncodeHelpSubtable(sub);
  static const std::vector<std::byte> badRefBytes =
      pm::EncodeHelpTable(std::vector<pm::HelpTableEntry>{{1, 401, 1000}});
  static const pm::ResourceEntry resources[] = {
      {pm::ResourceType::HelpTable, 400, tableBytes.data(), tableBytes.size()},
      {pm::ResourceType::HelpSubtable, 401, subBytes.data(), subBytes.size()},
      {pm::ResourceType::HelpTable, 402, badRefBytes.data(), badRefBytes.size()},
  };
  pm::RegisterResources(kModule, resources);

  HELPINIT init = Init(HelpTableResource(400));
  init.hmodHelpTableModule = kModule;
  HWND instance = WinCreateHelpInstance(hab, &init);
  ASSERT_NE(instance, NULLHANDLE);
  HWND frame = Top(1);
  WinAssociateHelpInstance(instance, frame);
  PressF1In(Child(frame, 1002));
  EXPECT_EQ(FocusTitle(), "KLIV Help - List Help");
  HWND other = Top(5, NULLHANDLE, 500, 400);
  WinAssociateHelpInstance(instance, other);
  // PressF1In first moves the focus to this window, whose title is "top", so the title checked
  // next can only come from a help window shown again.
  PressF1In(other);
  EXPECT_EQ(FocusTitle(), "KLIV Help - List Help");
  WinDestroyHelpInstance(instance);
  WinDestroyWindow(frame);
  WinDestroyWindow(other);

  // The same table is not in the program's own resources, and a subtable inside
  // a resource can only be another resource.
  HELPINIT wrongModule = Init(HelpTableResource(400));
  EXPECT_EQ(WinCreateHelpInstance(hab, &wrongModule), NULLHANDLE);
  HELPINIT badRef = Init(HelpTableResource(402));
  badRef.hmodHelpTableModule = kModule;
  EXPECT_EQ(WinCreateHelpInstance(hab, &badRef), NULLHANDLE);
  EXPECT_EQ(badRef.ulReturnCode, HMERR_LOAD_HELP_TABLE);
}

}  // namespace
