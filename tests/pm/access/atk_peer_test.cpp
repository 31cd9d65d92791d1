// The bridge's ATK objects over the model of real windows, asked through ATK
// as the bridge asks them: roles, names, states, children, the interfaces a
// node's object has, and objects let go when their node is gone.
#include "access_fixture.h"

#include "access/atk/atk_peer.h"
#include "access/atk/atk_text_units.h"
#include "core/control_module.h"

#include <pm/access.h>

#include <atk/atk.h>

namespace accesstest {
namespace {

using pm::AccessNode;
using pm::AccessRole;

class AtkPeerTest : public AccessTest {
 protected:
  void SetUp() override {
    AccessTest::SetUp();
    peers = std::make_unique<pm::PeerTable>(*tree);
  }
  void TearDown() override {
    peers.reset();
    AccessTest::TearDown();
  }
  AtkObject *Peer(AccessNode node) { return peers->Peer(node); }
  static std::string StatesOf(AtkObject *object) {
    AtkStateSet *set = atk_object_ref_state_set(object);
    std::string out;
    for (AtkStateType s : {ATK_STATE_SELECTED, ATK_STATE_FOCUSED, ATK_STATE_SHOWING, ATK_STATE_SENSITIVE,
                           ATK_STATE_DEFUNCT}) {
      if (!atk_state_set_contains_state(set, s)) continue;
      if (!out.empty()) out += ' ';
      out += atk_state_type_get_name(s);
    }
    g_object_unref(set);
    return out;
  }

  std::unique_ptr<pm::PeerTable> peers;
};

TEST_F(AtkPeerTest, ObjectsAnswerForTheirNodesWithTheInterfacesTheyNeed) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR, &client);
  HWND list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 10, 10, 200, 100, client, HWND_TOP, 5, nullptr,
                              nullptr);
  for (const char *text : {"alpha", "caf\xC3\xA9"})
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(static_cast<ULONG>(LIT_END)), MPFROMP(text));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
  ACCESSPART bar{AR_PROGRESSBAR, RECTL{0, 0, 100, 10}, nullptr, 300, 0, 1024};
  WinSetAccessiblePart(client, 1, &bar);
  Settle();

  AtkObject *root = Peer(tree->Root());
  EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
  EXPECT_STREQ(atk_object_get_name(root), "kliv");
  AtkObject *top = atk_object_ref_accessible_child(root, 0);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top, Peer({frame, pm::kWholeWindow}));
  EXPECT_EQ(atk_object_get_role(top), ATK_ROLE_FRAME);
  EXPECT_STREQ(atk_object_get_name(top), "Notes");
  EXPECT_TRUE(ATK_IS_WINDOW(top));
  EXPECT_FALSE(ATK_IS_ACTION(top));
  EXPECT_EQ(atk_object_get_parent(top), root);
  g_object_unref(top);

  AtkObject *listPeer = Peer({list, pm::kWholeWindow});
  ASSERT_TRUE(ATK_IS_SELECTION(listPeer));
  EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(listPeer)), 1);
  EXPECT_TRUE(atk_selection_is_child_selected(ATK_SELECTION(listPeer), 1));
  AtkObject *item = atk_object_ref_accessible_child(listPeer, 1);
  EXPECT_EQ(atk_object_get_role(item), ATK_ROLE_LIST_ITEM);
  EXPECT_STREQ(atk_object_get_name(item), "caf\xC3\xA9");
  EXPECT_EQ(atk_object_get_index_in_parent(item), 1);
  EXPECT_EQ(StatesOf(item), "selected showing sensitive");
  ASSERT_TRUE(ATK_IS_ACTION(item));
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(item), 0), "activate");
  EXPECT_FALSE(ATK_IS_TEXT(item));
  g_object_unref(item);

  AtkObject *progress = Peer(Find(AccessRole::ProgressBar, ""));
  ASSERT_TRUE(ATK_IS_VALUE(progress));
  gdouble value = 0;
  atk_value_get_value_and_text(ATK_VALUE(progress), &value, nullptr);
  EXPECT_EQ(value, 300);
  AtkRange *range = atk_value_get_range(ATK_VALUE(progress));
  EXPECT_EQ(atk_range_get_upper_limit(range), 1024);
  atk_range_free(range);
}

TEST_F(AtkPeerTest, AnObjectWhoseNodeIsGoneIsDefunctAndLetGo) {
  HWND client = NULLHANDLE;
  HWND frame = MakeFrame("Notes", FCF_TITLEBAR, &client);
  HWND button = WinCreateWindow(client, WC_BUTTON, "~Go", WS_VISIBLE, 0, 0, 40, 20, client, HWND_TOP, 3, nullptr,
                                nullptr);
  AtkObject *peer = Peer({button, pm::kWholeWindow});
  ASSERT_TRUE(ATK_IS_ACTION(peer));  // of a type made for its interfaces
  g_object_ref(peer);
  WinDestroyWindow(button);
  EXPECT_EQ(StatesOf(peer), "defunct");
  EXPECT_EQ(atk_object_get_role(peer), ATK_ROLE_INVALID);
  peers->Drop({button, pm::kWholeWindow});
  EXPECT_EQ(peers->Existing({button, pm::kWholeWindow}), nullptr);
  // The last reference finalizes it through the base type's finalize.
  g_object_unref(peer);
  (void)frame;
}

TEST_F(AtkPeerTest, HelpTextIsReadByCharactersWordsAndLines) {
  HWND frame = pm::kControlModule.createHelpWindow(hab);
  made.push_back(frame);
  pm::HelpPanel panel{"Pages", {{pm::HelpBlockKind::Paragraph, "Each tab is a page."},
                                {pm::HelpBlockKind::Paragraph, "Pick one. Then go."}}};
  pm::kControlModule.showHelpWindowPanel(frame, "Help", panel);
  AtkObject *document = Peer(Find(AccessRole::Document, "Pages"));
  ASSERT_TRUE(ATK_IS_TEXT(document));
  AtkText *text = ATK_TEXT(document);
  EXPECT_EQ(atk_object_get_role(document), ATK_ROLE_DOCUMENT_TEXT);
  EXPECT_EQ(atk_text_get_character_count(text), 38);
  struct Case {
    gint offset;
    AtkTextGranularity granularity;
    const char *unit;
    gint start, end;
  };
  for (const Case &c : std::vector<Case>{{5, ATK_TEXT_GRANULARITY_CHAR, "t", 5, 6},
                                         {6, ATK_TEXT_GRANULARITY_WORD, "tab ", 5, 9},
                                         {22, ATK_TEXT_GRANULARITY_SENTENCE, "Pick one. ", 20, 30},
                                         {3, ATK_TEXT_GRANULARITY_LINE, "Each tab is a page.\n", 0, 20},
                                         {37, ATK_TEXT_GRANULARITY_LINE, "Pick one. Then go.", 20, 38}}) {
    gint start = -1, end = -1;
    gchar *unit = atk_text_get_string_at_offset(text, c.offset, c.granularity, &start, &end);
    EXPECT_STREQ(unit, c.unit) << c.offset;
    EXPECT_EQ(start, c.start) << c.offset;
    EXPECT_EQ(end, c.end) << c.offset;
    g_free(unit);
  }
  // Older readers still ask by boundaries.
  gint start = 0, end = 0;
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gchar *before = atk_text_get_text_before_offset(text, 21, ATK_TEXT_BOUNDARY_LINE_START, &start, &end);
  G_GNUC_END_IGNORE_DEPRECATIONS
  EXPECT_STREQ(before, "Each tab is a page.\n");
  g_free(before);
  gchar *all = atk_text_get_text(text, 0, -1);
  EXPECT_STREQ(all, "Each tab is a page.\nPick one. Then go.");
  g_free(all);
}

}  // namespace
}  // namespace accesstest
