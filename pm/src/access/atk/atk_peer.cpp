// The ATK objects over the accessibility model. Every peer is of the base type
// PmAccessible or of a type derived from it for one set of interfaces
// (component always; action, selection, text, value, window, image as the
// node needs), registered the first time that set is met. Every call asks the
// model afresh: a peer holds no state of its own but the strings it lends.
#include "access/atk/atk_peer.h"

#include "access/atk/atk_text_units.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace pm {

namespace {

namespace st = access_state;

struct PmAccessible {
  AtkObject parent;
  PeerData *data;
};

struct PmAccessibleClass {
  AtkObjectClass parent_class;
};

GType BaseType();

PmAccessible *Instance(gpointer object) { return reinterpret_cast<PmAccessible *>(object); }
PeerData &Data(gpointer object) { return *Instance(object)->data; }
AccessModel &ModelOf(gpointer object) { return Data(object).table->Model(); }
AccessNode NodeOf(gpointer object) { return Data(object).node; }

AtkRole AtkRoleOf(AccessRole role) {
  switch (role) {
    case AccessRole::Ignored: return ATK_ROLE_INVALID;
    case AccessRole::Application: return ATK_ROLE_APPLICATION;
    case AccessRole::Frame: return ATK_ROLE_FRAME;
    case AccessRole::Dialog: return ATK_ROLE_DIALOG;
    case AccessRole::Alert: return ATK_ROLE_ALERT;
    case AccessRole::Panel: return ATK_ROLE_PANEL;
    case AccessRole::PageTabList: return ATK_ROLE_PAGE_TAB_LIST;
    case AccessRole::PageTab: return ATK_ROLE_PAGE_TAB;
    case AccessRole::Label: return ATK_ROLE_LABEL;
    case AccessRole::List: return ATK_ROLE_LIST;
    case AccessRole::ListItem: return ATK_ROLE_LIST_ITEM;
    case AccessRole::Image: return ATK_ROLE_IMAGE;
    case AccessRole::PushButton: return ATK_ROLE_PUSH_BUTTON;
    case AccessRole::CheckBox: return ATK_ROLE_CHECK_BOX;
    case AccessRole::RadioButton: return ATK_ROLE_RADIO_BUTTON;
    case AccessRole::ScrollBar: return ATK_ROLE_SCROLL_BAR;
    case AccessRole::ProgressBar: return ATK_ROLE_PROGRESS_BAR;
    case AccessRole::Document: return ATK_ROLE_DOCUMENT_TEXT;
    case AccessRole::Menu: return ATK_ROLE_MENU;
    case AccessRole::MenuItem: return ATK_ROLE_MENU_ITEM;
    case AccessRole::Separator: return ATK_ROLE_SEPARATOR;
  }
  return ATK_ROLE_INVALID;
}

// ---------------------------------------------------------------- AtkObject

const gchar *GetName(AtkObject *object) {
  Data(object).name = ModelOf(object).Name(NodeOf(object));
  return Data(object).name.c_str();
}

const gchar *GetDescription(AtkObject *object) {
  Data(object).description = ModelOf(object).Description(NodeOf(object));
  return Data(object).description.c_str();
}

AtkObject *GetParent(AtkObject *object) {
  AccessNode parent = ModelOf(object).Parent(NodeOf(object));
  return parent.Empty() ? nullptr : Data(object).table->Peer(parent);
}

gint GetNChildren(AtkObject *object) { return ModelOf(object).ChildCount(NodeOf(object)); }

AtkObject *RefChild(AtkObject *object, gint index) {
  AtkObject *child = Data(object).table->Peer(ModelOf(object).ChildAt(NodeOf(object), index));
  return child ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

gint GetIndexInParent(AtkObject *object) { return ModelOf(object).IndexInParent(NodeOf(object)); }

AtkRole GetRole(AtkObject *object) {
  AccessModel &model = ModelOf(object);
  return model.Alive(NodeOf(object)) ? AtkRoleOf(model.Role(NodeOf(object))) : ATK_ROLE_INVALID;
}

AtkStateSet *RefStateSet(AtkObject *object) {
  AtkStateSet *set = atk_state_set_new();
  AccessModel &model = ModelOf(object);
  const AccessNode node = NodeOf(object);
  if (!model.Alive(node)) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const std::uint32_t states = model.States(node);
  static const std::pair<std::uint32_t, AtkStateType> kStates[] = {
      {st::kVisible, ATK_STATE_VISIBLE},       {st::kShowing, ATK_STATE_SHOWING},
      {st::kEnabled, ATK_STATE_ENABLED},       {st::kEnabled, ATK_STATE_SENSITIVE},
      {st::kFocusable, ATK_STATE_FOCUSABLE},   {st::kFocused, ATK_STATE_FOCUSED},
      {st::kSelectable, ATK_STATE_SELECTABLE}, {st::kSelected, ATK_STATE_SELECTED},
      {st::kActive, ATK_STATE_ACTIVE},         {st::kModal, ATK_STATE_MODAL},
      {st::kIconified, ATK_STATE_ICONIFIED},   {st::kResizable, ATK_STATE_RESIZABLE},
      {st::kDefault, ATK_STATE_DEFAULT},       {st::kVertical, ATK_STATE_VERTICAL},
      {st::kHorizontal, ATK_STATE_HORIZONTAL}, {st::kMultiLine, ATK_STATE_MULTI_LINE},
      {st::kPressed, ATK_STATE_PRESSED},       {st::kMultiSelectable, ATK_STATE_MULTISELECTABLE},
      {st::kManagesDescendants, ATK_STATE_MANAGES_DESCENDANTS},
      {st::kChecked, ATK_STATE_CHECKED},
  };
  for (const auto &[bit, state] : kStates)
    if (states & bit) atk_state_set_add_state(set, state);
  // Read-only texts are not editable; everything else here is not editable either.
  if (model.HasText(node) && !(states & st::kReadOnly)) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
  if (states & st::kReadOnly) atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
  return set;
}

AtkAttributeSet *GetAttributes(AtkObject *) {
  auto *attribute = static_cast<AtkAttribute *>(g_malloc(sizeof(AtkAttribute)));
  attribute->name = g_strdup("toolkit");
  attribute->value = g_strdup("pm");
  return g_slist_prepend(nullptr, attribute);
}

// AtkObject's class: the types derived for interfaces inherit the base's
// finalize, so the chain up must not be found from the object's own class.
GObjectClass *atkObjectClass = nullptr;

void Finalize(GObject *object) {
  delete Instance(object)->data;
  Instance(object)->data = nullptr;
  atkObjectClass->finalize(object);
}

void ClassInit(gpointer klass, gpointer) {
  atkObjectClass = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  G_OBJECT_CLASS(klass)->finalize = Finalize;
  AtkObjectClass *atk = ATK_OBJECT_CLASS(klass);
  atk->get_name = GetName;
  atk->get_description = GetDescription;
  atk->get_parent = GetParent;
  atk->get_n_children = GetNChildren;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = GetIndexInParent;
  atk->get_role = GetRole;
  atk->ref_state_set = RefStateSet;
  atk->get_attributes = GetAttributes;
}

void InstanceInit(GTypeInstance *instance, gpointer) { Instance(instance)->data = new PeerData; }

// ---------------------------------------------------------------- AtkComponent

// The node's extents in the coordinates asked for.
void GetExtents(AtkComponent *component, gint *x, gint *y, gint *width, gint *height, AtkCoordType type) {
  AccessModel &model = ModelOf(component);
  const AccessNode node = NodeOf(component);
  AccessRect r = model.Bounds(node);
  if (type != ATK_XY_SCREEN) {
    AccessNode base = model.Parent(node);
    if (type == ATK_XY_WINDOW) {
      base = node;
      // Up to the top-level window, the child of the application.
      for (AccessNode up = model.Parent(base); !up.Empty() && up != model.Root(); up = model.Parent(up)) base = up;
    }
    if (!base.Empty() && base != model.Root()) {
      AccessRect b = model.Bounds(base);
      r.x -= b.x;
      r.y -= b.y;
    }
  }
  if (x) *x = r.x;
  if (y) *y = r.y;
  if (width) *width = r.cx;
  if (height) *height = r.cy;
}

AtkLayer GetLayer(AtkComponent *component) {
  AccessRole role = ModelOf(component).Role(NodeOf(component));
  if (role == AccessRole::Menu) return ATK_LAYER_POPUP;
  if (role == AccessRole::Frame || role == AccessRole::Dialog || role == AccessRole::Alert) return ATK_LAYER_WINDOW;
  return ATK_LAYER_WIDGET;
}

void ComponentInit(gpointer iface, gpointer) {
  auto *c = static_cast<AtkComponentIface *>(iface);
  c->get_extents = GetExtents;
  c->get_layer = GetLayer;
}

// ---------------------------------------------------------------- AtkAction

gint ActionCount(AtkAction *action) {
  Data(action).actions = ModelOf(action).Actions(NodeOf(action));
  return static_cast<gint>(Data(action).actions.size());
}

const gchar *ActionName(AtkAction *action, gint i) {
  Data(action).actions = ModelOf(action).Actions(NodeOf(action));
  const auto &names = Data(action).actions;
  return i >= 0 && i < static_cast<gint>(names.size()) ? names[static_cast<std::size_t>(i)].c_str() : nullptr;
}

const gchar *ActionKeyBinding(AtkAction *action, gint i) {
  if (i != 0) return nullptr;
  Data(action).keyBinding = ModelOf(action).KeyBinding(NodeOf(action));
  return Data(action).keyBinding.empty() ? nullptr : Data(action).keyBinding.c_str();
}

gboolean DoAction(AtkAction *action, gint i) { return ModelOf(action).DoAction(NodeOf(action), i); }

void ActionInit(gpointer iface, gpointer) {
  auto *a = static_cast<AtkActionIface *>(iface);
  a->get_n_actions = ActionCount;
  a->get_name = ActionName;
  a->get_keybinding = ActionKeyBinding;
  a->do_action = DoAction;
}

// ---------------------------------------------------------------- AtkSelection

gboolean AddSelection(AtkSelection *selection, gint i) {
  AccessModel &model = ModelOf(selection);
  return model.Select(model.ChildAt(NodeOf(selection), i));
}

gboolean ClearSelection(AtkSelection *) { return FALSE; }

AtkObject *RefSelection(AtkSelection *selection, gint i) {
  std::vector<AccessNode> selected = ModelOf(selection).Selection(NodeOf(selection));
  if (i < 0 || i >= static_cast<gint>(selected.size())) return nullptr;
  AtkObject *peer = Data(selection).table->Peer(selected[static_cast<std::size_t>(i)]);
  return peer ? ATK_OBJECT(g_object_ref(peer)) : nullptr;
}

gint SelectionCount(AtkSelection *selection) {
  return static_cast<gint>(ModelOf(selection).Selection(NodeOf(selection)).size());
}

gboolean IsChildSelected(AtkSelection *selection, gint i) {
  AccessModel &model = ModelOf(selection);
  std::vector<AccessNode> selected = model.Selection(NodeOf(selection));
  const AccessNode child = model.ChildAt(NodeOf(selection), i);
  return !child.Empty() && std::find(selected.begin(), selected.end(), child) != selected.end();
}

void SelectionInit(gpointer iface, gpointer) {
  auto *s = static_cast<AtkSelectionIface *>(iface);
  s->add_selection = AddSelection;
  s->clear_selection = ClearSelection;
  s->ref_selection = RefSelection;
  s->get_selection_count = SelectionCount;
  s->is_child_selected = IsChildSelected;
}

// ---------------------------------------------------------------- AtkText

const std::string &TextOf(AtkText *text) {
  Data(text).text = ModelOf(text).Text(NodeOf(text));
  return Data(text).text;
}

gchar *GetText(AtkText *text, gint start, gint end) { return TextUnits(TextOf(text)).Slice(start, end); }

gint CharacterCount(AtkText *text) { return TextUnits(TextOf(text)).Count(); }

gunichar CharacterAt(AtkText *text, gint offset) { return TextUnits(TextOf(text)).CharacterAt(offset); }

gint CaretOffset(AtkText *text) { return Data(text).caret; }

gboolean SetCaretOffset(AtkText *text, gint offset) {
  Data(text).caret = std::clamp<gint>(offset, 0, CharacterCount(text));
  return TRUE;
}

gchar *StringAt(AtkText *text, gint offset, AtkTextGranularity granularity, gint *start, gint *end) {
  return TextUnits(TextOf(text)).At(offset, granularity, 0, start, end);
}

gchar *TextAt(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  return TextUnits(TextOf(text)).At(offset, GranularityOf(boundary), 0, start, end);
}

gchar *TextBefore(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  return TextUnits(TextOf(text)).At(offset, GranularityOf(boundary), -1, start, end);
}

gchar *TextAfter(AtkText *text, gint offset, AtkTextBoundary boundary, gint *start, gint *end) {
  return TextUnits(TextOf(text)).At(offset, GranularityOf(boundary), +1, start, end);
}

gint SelectionsOfText(AtkText *) { return 0; }

gchar *SelectionOfText(AtkText *, gint, gint *start, gint *end) {
  if (start) *start = 0;
  if (end) *end = 0;
  return nullptr;
}

void TextInit(gpointer iface, gpointer) {
  auto *t = static_cast<AtkTextIface *>(iface);
  t->get_text = GetText;
  t->get_character_count = CharacterCount;
  t->get_character_at_offset = CharacterAt;
  t->get_caret_offset = CaretOffset;
  t->set_caret_offset = SetCaretOffset;
  t->get_string_at_offset = StringAt;
  t->get_text_at_offset = TextAt;
  t->get_text_before_offset = TextBefore;
  t->get_text_after_offset = TextAfter;
  t->get_n_selections = SelectionsOfText;
  t->get_selection = SelectionOfText;
}

// ---------------------------------------------------------------- AtkValue

void SetDouble(GValue *value, double v) {
  if (G_IS_VALUE(value)) g_value_unset(value);
  g_value_init(value, G_TYPE_DOUBLE);
  g_value_set_double(value, v);
}

void CurrentValue(AtkValue *value, GValue *out) { SetDouble(out, ModelOf(value).Value(NodeOf(value)).current); }
void MinimumValue(AtkValue *value, GValue *out) { SetDouble(out, ModelOf(value).Value(NodeOf(value)).minimum); }
void MaximumValue(AtkValue *value, GValue *out) { SetDouble(out, ModelOf(value).Value(NodeOf(value)).maximum); }

void ValueAndText(AtkValue *value, gdouble *current, gchar **text) {
  if (current) *current = ModelOf(value).Value(NodeOf(value)).current;
  if (text) *text = nullptr;
}

AtkRange *ValueRange(AtkValue *value) {
  AccessValue v = ModelOf(value).Value(NodeOf(value));
  return atk_range_new(v.minimum, v.maximum, nullptr);
}

void ValueInit(gpointer iface, gpointer) {
  auto *v = static_cast<AtkValueIface *>(iface);
  v->get_current_value = CurrentValue;
  v->get_minimum_value = MinimumValue;
  v->get_maximum_value = MaximumValue;
  v->get_value_and_text = ValueAndText;
  v->get_range = ValueRange;
}

// ---------------------------------------------------------------- AtkImage

const gchar *ImageDescription(AtkImage *image) { return GetName(ATK_OBJECT(image)); }

void ImageSize(AtkImage *image, gint *width, gint *height) {
  GetExtents(ATK_COMPONENT(image), nullptr, nullptr, width, height, ATK_XY_SCREEN);
}

void ImagePosition(AtkImage *image, gint *x, gint *y, AtkCoordType type) {
  GetExtents(ATK_COMPONENT(image), x, y, nullptr, nullptr, type);
}

void ImageInit(gpointer iface, gpointer) {
  auto *i = static_cast<AtkImageIface *>(iface);
  i->get_image_description = ImageDescription;
  i->get_image_size = ImageSize;
  i->get_image_position = ImagePosition;
}

void WindowInit(gpointer, gpointer) {}

// ---------------------------------------------------------------- types

enum Interface : unsigned {
  kAction = 1u << 0,
  kSelection = 1u << 1,
  kText = 1u << 2,
  kValue = 1u << 3,
  kWindow = 1u << 4,
  kImage = 1u << 5,
};

GType BaseType() {
  static GType type = [] {
    GTypeInfo info{};
    info.class_size = sizeof(PmAccessibleClass);
    info.class_init = ClassInit;
    info.instance_size = sizeof(PmAccessible);
    info.instance_init = InstanceInit;
    GType t = g_type_register_static(ATK_TYPE_OBJECT, "PmAccessible", &info, GTypeFlags(0));
    static const GInterfaceInfo component{ComponentInit, nullptr, nullptr};
    g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
    return t;
  }();
  return type;
}

GType TypeFor(unsigned interfaces) {
  if (interfaces == 0) return BaseType();
  static std::map<unsigned, GType> types;
  if (auto it = types.find(interfaces); it != types.end()) return it->second;
  GTypeInfo info{};
  info.class_size = sizeof(PmAccessibleClass);
  info.instance_size = sizeof(PmAccessible);
  const std::string name = "PmAccessible" + std::to_string(interfaces);
  GType t = g_type_register_static(BaseType(), name.c_str(), &info, GTypeFlags(0));
  static const GInterfaceInfo action{ActionInit, nullptr, nullptr};
  static const GInterfaceInfo selection{SelectionInit, nullptr, nullptr};
  static const GInterfaceInfo text{TextInit, nullptr, nullptr};
  static const GInterfaceInfo value{ValueInit, nullptr, nullptr};
  static const GInterfaceInfo window{WindowInit, nullptr, nullptr};
  static const GInterfaceInfo image{ImageInit, nullptr, nullptr};
  if (interfaces & kAction) g_type_add_interface_static(t, ATK_TYPE_ACTION, &action);
  if (interfaces & kSelection) g_type_add_interface_static(t, ATK_TYPE_SELECTION, &selection);
  if (interfaces & kText) g_type_add_interface_static(t, ATK_TYPE_TEXT, &text);
  if (interfaces & kValue) g_type_add_interface_static(t, ATK_TYPE_VALUE, &value);
  if (interfaces & kWindow) g_type_add_interface_static(t, ATK_TYPE_WINDOW, &window);
  if (interfaces & kImage) g_type_add_interface_static(t, ATK_TYPE_IMAGE, &image);
  types.emplace(interfaces, t);
  return t;
}

unsigned InterfacesOf(AccessModel &model, AccessNode node) {
  if (!model.Alive(node)) return 0;
  unsigned interfaces = 0;
  const AccessRole role = model.Role(node);
  if (!model.Actions(node).empty()) interfaces |= kAction;
  if (model.IsSelectionContainer(node)) interfaces |= kSelection;
  if (model.HasText(node)) interfaces |= kText;
  if (model.HasValue(node)) interfaces |= kValue;
  if (role == AccessRole::Frame || role == AccessRole::Dialog || role == AccessRole::Alert) interfaces |= kWindow;
  if (role == AccessRole::Image) interfaces |= kImage;
  return interfaces;
}

bool NodeBefore(const std::pair<AccessNode, AtkObject *> &entry, const AccessNode &node) { return entry.first < node; }

AtkObject *MakePeer(PeerTable *table, AccessNode node, unsigned interfaces) {
  auto *object = static_cast<AtkObject *>(g_object_new(TypeFor(interfaces), nullptr));
  PeerData &data = Data(object);
  data.table = table;
  data.node = node;
  object->role = GetRole(object);
  return object;
}

}  // namespace

PeerData *DataOf(AtkObject *object) {
  return G_TYPE_CHECK_INSTANCE_TYPE(object, BaseType()) ? Instance(object)->data : nullptr;
}

PeerTable::~PeerTable() {
  for (auto &[node, peer] : peers_) {
    Data(peer).table = nullptr;
    g_object_unref(peer);
  }
}

AtkObject *PeerTable::Existing(AccessNode node) const {
  auto it = std::lower_bound(peers_.begin(), peers_.end(), node, NodeBefore);
  return it != peers_.end() && it->first == node ? it->second : nullptr;
}

AtkObject *PeerTable::Peer(AccessNode node) {
  if (node.Empty()) return nullptr;
  auto it = std::lower_bound(peers_.begin(), peers_.end(), node, NodeBefore);
  if (it != peers_.end() && it->first == node) return it->second;
  if (!model_.Alive(node)) return nullptr;
  AtkObject *peer = MakePeer(this, node, InterfacesOf(model_, node));
  peers_.insert(it, {node, peer});
  model_.Watch(node);
  return peer;
}

AtkObject *PeerTable::Orphan(AccessNode node) {
  if (AtkObject *peer = Existing(node)) return peer;
  AtkObject *peer = MakePeer(this, node, 0);
  peers_.insert(std::lower_bound(peers_.begin(), peers_.end(), node, NodeBefore), {node, peer});
  return peer;
}

void PeerTable::Drop(AccessNode node) {
  auto it = std::lower_bound(peers_.begin(), peers_.end(), node, NodeBefore);
  if (it == peers_.end() || it->first != node) return;
  AtkObject *peer = it->second;
  peers_.erase(it);
  model_.Unwatch(node);
  atk_object_notify_state_change(peer, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(peer);
}

}  // namespace pm
