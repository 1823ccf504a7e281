#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// A place of the restaurant 36 cooker: the cooker rule, but an item made
// while the machine runs automatically never burns; a Spine picture shows
// the automatic machine at work, and the restaurant counts its time.
class CLoc36ItemNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  // The cooker rule while shown and active, then the Spine picture.
  void Update(const Vector2& pointer, float dt) override;
  // The pictures of the current levels or, in automatic mode, those of the
  // automatic machine.
  virtual void RefreshAutomaticPicture();

  Ulmara::Layout::IObject* m_pSpinePicture = nullptr; // one of the item's pictures

protected:
  bool BurnCountdownHeld() const override;
};

// A place of the restaurant 36 spawner: the spawner rule, with the place's
// "Output" Spine picture.
class CLoc36SpawnerNode : public CItemNode {
public:
  using CItemNode::CItemNode;

  void Update(const Vector2& pointer, float dt) override;
  // A used item's node is reset before the spawner restarts the place.
  void UpdateOnSpawner(const Vector2& pointer, float dt) override;
  // The "Output" picture of the current levels, empty, with the
  // ingredient's skin.
  virtual void RefreshOutputPicture();

  Ulmara::Layout::IObject* m_pSpinePicture = nullptr; // one of the item's pictures
};

} // namespace Ovenfly
