#pragma once
#include <vector>

#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

class COutputItem;

// The place node of the restaurant 7 coffee makers and cream dispensers: a
// hit quad per appliance level and one for automatic mode, a work time
// that leaves out the broken machine's, and a cup animation that runs with
// the work.
class CLoc7CoffeeNode : public CItemNode {
public:
  static constexpr int kAutomaticQuad = 4;

  using CItemNode::CItemNode;

  Vector2 GetCenter() const override;
  bool HitTest(const Vector2& point) const override;
  // Quad 4 for an "ApparatusAutomatic" object, else that of its
  // "ApparatusUpgrade" 0 to 3; any other level is left out with a log line.
  void SetSelectionZone(const Ulmara::Layout::IObject* object) override;
  void Update(const Vector2& pointer, float dt) override;
  float WorkDuration() const override;

  // Shows the Spine pictures of that appliance and ingredient level, which
  // pour for the current level's whole seconds with the ingredient's skin.
  void ShowCupAnimation(int apparatusLevel, int ingredientLevel);
  // Requests the resource of every Spine picture; answers what it requested.
  std::vector<const Ulmara::Layout::IObject*> RequestSpineResources();
  // Shows the pictures of the ingredient at its level that count in the
  // appliance's mode and level: the dragged parts on the drag node, the
  // others on a place. Never hides any.
  void ShowIngredientPictures(const COutputItem* ingredient);
  // The pictures of every held item.
  void ShowHeldItemPictures();
  void HideAllPictures();

  Ulmara::Layout::IObject* m_pCupAnimation = nullptr; // one of the item's pictures
  Vector2 m_quads[5][4] = {};

private:
  int CurrentQuad() const;
};

} // namespace Ovenfly
