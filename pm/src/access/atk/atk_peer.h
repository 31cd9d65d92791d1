// The GObject side of the bridge: one ATK object (a peer) for each node of
// the accessibility model that assistive technologies have met, of a type
// that implements just the ATK interfaces its node needs.
#pragma once

#include "access/access_model.h"

#include <atk/atk.h>

#include <string>
#include <vector>

namespace pm {

class PeerTable;

// What a peer keeps besides its ATK instance: its node, and the strings it
// hands out (ATK returns them without a copy, so they live here).
struct PeerData {
  PeerTable *table = nullptr;
  AccessNode node;
  std::string name;
  std::string description;
  std::vector<std::string> actions;
  std::string keyBinding;
  std::string text;  // the document text as last read
  gint caret = 0;
};

// The model's nodes and their peers. A peer is made the first time a node is
// asked for and lives until the node is gone.
class PeerTable {
 public:
  explicit PeerTable(AccessModel &model) : model_(model) {}
  ~PeerTable();
  PeerTable(const PeerTable &) = delete;
  PeerTable &operator=(const PeerTable &) = delete;

  AccessModel &Model() { return model_; }
  // The node's peer (not referenced for the caller), made if need be;
  // nullptr for an empty or dead node.
  AtkObject *Peer(AccessNode node);
  // The peer if there is one already.
  AtkObject *Existing(AccessNode node) const;
  // A peer for a node that is gone: told apart by its defunct state.
  AtkObject *Orphan(AccessNode node);
  // The node is gone: its peer is told and let go.
  void Drop(AccessNode node);

 private:
  AccessModel &model_;
  std::vector<std::pair<AccessNode, AtkObject *>> peers_;  // sorted by node
};

PeerData *DataOf(AtkObject *object);

}  // namespace pm
