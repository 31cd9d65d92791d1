/*
 * Turns a tree of dialog items into bytes and back, with encoder and decoder walking the same
 * fields in the same order. A magic number comes first, then the frame item; each item holds its
 * own fields, its presentation parameters and, recursively, its children. Both directions must
 * change together, because fields carry no tags that would reveal a mismatch.
 */
#include "core/dlgtemplate.h"

#include "base/byte_stream.h"

namespace pm {

namespace {

constexpr ULONG kMagic = 0x31474C44;  // "DLG1"
// The frame is depth 0, so items eight levels below it still decode and a ninth level is refused,
// which bounds the recursion.
constexpr int kMaxDepth = 8;

void EncodeItem(ByteWriter &w, const DialogItem &item) {
  w.Counted(item.className);
  w.Counted(item.text);
  w.U32(item.style);
  w.U32(item.frameFlags);
  w.U16(item.id);
  w.U16(static_cast<USHORT>(item.x));
  w.U16(static_cast<USHORT>(item.y));
  w.U16(static_cast<USHORT>(item.cx));
  w.U16(static_cast<USHORT>(item.cy));
  w.U16(static_cast<USHORT>(item.presParams.size()));
  for (const DialogPresParam &pp : item.presParams) {
    w.U32(pp.id);
    w.Counted(pp.value);
  }
  w.U16(static_cast<USHORT>(item.children.size()));
  for (const DialogItem &child : item.children) EncodeItem(w, child);
}

bool DecodeItem(ByteReader &r, DialogItem &item, int depth) {
  if (depth > kMaxDepth) return false;
  item.className = r.CountedString();
  item.text = r.CountedString();
  item.style = r.U32();
  item.frameFlags = r.U32();
  item.id = r.U16();
  // The cast restores the sign: -1 is written as 0xFFFF and comes back as -1.
  item.x = static_cast<SHORT>(r.U16());
  item.y = static_cast<SHORT>(r.U16());
  item.cx = static_cast<SHORT>(r.U16());
  item.cy = static_cast<SHORT>(r.U16());
  USHORT presCount = r.U16();
  for (USHORT i = 0; i < presCount && r.Ok(); ++i) {
    DialogPresParam pp;
    pp.id = r.U32();
    auto value = r.Counted();
    pp.value.assign(value.begin(), value.end());
    item.presParams.push_back(std::move(pp));
  }
  USHORT childCount = r.U16();
  for (USHORT i = 0; i < childCount && r.Ok(); ++i) {
    DialogItem child;
    if (!DecodeItem(r, child, depth + 1)) return false;
    item.children.push_back(std::move(child));
  }
  return r.Ok();
}

}  // namespace

std::vector<std::byte> EncodeDialogTemplate(const DialogItem &frame) {
  ByteWriter w;
  w.U32(kMagic);
  EncodeItem(w, frame);
  return w.Take();
}

std::optional<DialogItem> DecodeDialogTemplate(std::span<const std::byte> bytes) {
  ByteReader r(bytes);
  if (r.U32() != kMagic) return std::nullopt;
  DialogItem frame;
  // Bytes left over after the frame make the whole template invalid.
  if (!DecodeItem(r, frame, 0) || !r.AtEnd()) return std::nullopt;
  return frame;
}

}  // namespace pm
