// Pages: insertion order, the ids queries answer, page data and texts, and
// the answers given for pages and positions the notebook does not know.
#include "notebook_fixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace nbtest {
namespace {

TEST_F(NotebookTest, PagesGoWhereTheOrderSaysAndQueriesWalkThem) {
  HWND book = MakeBook();
  ASSERT_NE(book, NULLHANDLE);
  ULONG b = Insert(book, BKA_LAST);
  ULONG d = Insert(book, BKA_LAST);
  ULONG a = Insert(book, BKA_FIRST);
  ULONG c = Insert(book, BKA_NEXT, b);
  ULONG minor = Insert(book, BKA_PREV, a, BKA_MINOR);  // the very first page, without a major tab
  for (ULONG id : {a, b, c, d, minor}) EXPECT_NE(id, 0u);
  // The order is minor a b c d.
  struct Case {
    const char *what;
    USHORT which;
    ULONG ref;
    USHORT kind;
    ULONG expected;
  } cases[] = {
      {"first of any", BKA_FIRST, 0, 0, minor},
      {"first major", BKA_FIRST, 0, BKA_MAJOR, a},
      {"first minor", BKA_FIRST, 0, BKA_MINOR, minor},
      {"last", BKA_LAST, 0, BKA_MAJOR, d},
      {"next of b", BKA_NEXT, b, 0, c},
      {"prev of a", BKA_PREV, a, 0, minor},
      {"prev major of a", BKA_PREV, a, BKA_MAJOR, 0},
      {"next of the last", BKA_NEXT, d, 0, 0},
      {"top: the first page inserted", BKA_TOP, 0, 0, b},
      {"next of a page that is not there", BKA_NEXT, 9999, 0, static_cast<ULONG>(BOOKERR_INVALID_PARAMETERS)},
      {"an unknown position", 0x0800, 0, 0, static_cast<ULONG>(BOOKERR_INVALID_PARAMETERS)},
  };
  for (const Case &k : cases) EXPECT_EQ(Query(book, k.which, k.ref, k.kind), k.expected) << k.what;
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGECOUNT, MPVOID, MPFROMSHORT(BKA_END))), 5u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGECOUNT, MPFROMLONG(c), MPFROMSHORT(BKA_END))), 2u);
  // Refused insertions.
  EXPECT_EQ(Insert(book, BKA_NEXT, 9999), 0u);
  EXPECT_EQ(Insert(book, 0x0800), 0u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYPAGECOUNT, MPVOID, MPFROMSHORT(BKA_END))), 5u);
}

// Pages are found by id however they were inserted: at either end, before or
// after another page, between lookups and after them.
TEST_F(NotebookTest, EveryPageIsFoundByItsIdAfterAnyInsertion) {
  HWND book = MakeBook();
  std::vector<ULONG> ids;
  static int records[60];
  const USHORT orders[] = {BKA_LAST, BKA_FIRST, BKA_NEXT, BKA_PREV, BKA_LAST};
  for (int n = 0; n < 60; ++n) {
    const USHORT order = orders[n % 5];
    const ULONG ref = ids.empty() ? 0 : ids[static_cast<size_t>(n * 7) % ids.size()];
    const ULONG id = Insert(book, ids.empty() ? BKA_LAST : order, ref);
    ASSERT_NE(id, 0u) << n;
    ids.push_back(id);
    ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETPAGEDATA, MPFROMLONG(id), MPFROMP(&records[n]))));
    for (size_t k = 0; k < ids.size(); ++k)
      ASSERT_EQ(WinSendMsg(book, BKM_QUERYPAGEDATA, MPFROMLONG(ids[k]), MPVOID), &records[k]) << n << " " << k;
  }
  // Walking the book by id meets every page once.
  size_t walked = 0;
  for (ULONG id = Query(book, BKA_FIRST); id != 0; id = Query(book, BKA_NEXT, id)) ++walked;
  EXPECT_EQ(walked, ids.size());
}

TEST_F(NotebookTest, PageDataIsPointerSizedAndUnknownPagesAnswerMinusOne) {
  HWND book = MakeBook();
  ULONG id = Insert(book);
  static int record;
  EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGEDATA, MPFROMLONG(id), MPVOID), nullptr);
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETPAGEDATA, MPFROMLONG(id), MPFROMP(&record))));
  EXPECT_EQ(WinSendMsg(book, BKM_QUERYPAGEDATA, MPFROMLONG(id), MPVOID), &record);

  // -1 in every reading of the answer: as a pointer-sized value and as a LONG.
  for (ULONG msg : {BKM_QUERYPAGEDATA, BKM_QUERYPAGEWINDOWHWND}) {
    MRESULT answer = WinSendMsg(book, msg, MPFROMLONG(id + 1), MPVOID);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(answer), -1) << msgseq::MessageName(msg);
    EXPECT_EQ(static_cast<LONG>(LONGFROMMR(answer)), BOOKERR_INVALID_PARAMETERS);
  }
  for (ULONG msg : {BKM_SETPAGEDATA, BKM_SETTABTEXT, BKM_SETSTATUSLINETEXT, BKM_SETPAGEWINDOWHWND, BKM_TURNTOPAGE})
    EXPECT_EQ(LONGFROMMR(WinSendMsg(book, msg, MPFROMLONG(id + 1), MPVOID)), FALSE) << msg;
  // A handle that is no window is refused, and so are the notebook and the
  // window it lies in, which stay as they were.
  HWND before = PageWindow(book, id);
  for (HWND bad : {HWND{0x7777}, book, owner})
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(book, BKM_SETPAGEWINDOWHWND, MPFROMLONG(id), MPFROMHWND(bad)))) << bad;
  EXPECT_EQ(PageWindow(book, id), before);
  EXPECT_TRUE(WinIsWindowVisible(owner));
  EXPECT_TRUE(WinIsWindowVisible(book));
}

TEST_F(NotebookTest, TextsAreCopiedAndReadBackWithinTheBuffer) {
  HWND book = MakeBook();
  ULONG id = Insert(book);
  char tab[] = "Utilities";
  ASSERT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETTABTEXT, MPFROMLONG(id), MPFROMP(tab))));
  std::strcpy(tab, "changed");  // the notebook keeps its own copy
  WinSendMsg(book, BKM_SETSTATUSLINETEXT, MPFROMLONG(id), MPVOID);  // no text: empty

  char buf[5] = "xxxx";
  BOOKTEXT text{buf, sizeof buf};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&text))), 9u);
  EXPECT_STREQ(buf, "Util");
  BOOKTEXT lengthOnly{nullptr, 0};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYTABTEXT, MPFROMLONG(id), MPFROMP(&lengthOnly))), 9u);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(book, BKM_QUERYSTATUSLINETEXT, MPFROMLONG(id), MPFROMP(&text))), 0u);
  EXPECT_STREQ(buf, "");
}

TEST_F(NotebookTest, DimensionsAndColoursRefuseWhatTheyDoNotKnow) {
  HWND book = MakeBook();
  for (USHORT which : {BKA_MAJORTAB, BKA_MINORTAB, BKA_PAGEBUTTON})
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 26), MPFROMSHORT(which))));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(book, BKM_SETDIMENSIONS, MPFROM2SHORT(80, 26), MPFROMSHORT(8))));
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(SYSCLR_FIELDBACKGROUND)),
                                    MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX))));
  EXPECT_TRUE(LONGFROMMR(WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(0x102030),
                                    MPFROMLONG(BKA_BACKGROUNDMAJORCOLOR))));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(static_cast<ULONG>(-300)),
                                     MPFROMLONG(BKA_BACKGROUNDPAGECOLORINDEX))));
  EXPECT_FALSE(LONGFROMMR(WinSendMsg(book, BKM_SETNOTEBOOKCOLORS, MPFROMLONG(CLR_RED), MPFROMLONG(99))));
}

}  // namespace
}  // namespace nbtest
