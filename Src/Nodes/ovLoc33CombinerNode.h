#pragma once
#include <string>
#include <vector>

#include "Src/Nodes/ovItemNode.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CCombiner;
class CIngredient;

// The cup of the coffee shop's tabletop: it remembers what went into it, in
// order, and names the drink those ingredients make.
class CLoc33CombinerNode : public CItemNode {
public:
  CLoc33CombinerNode(const char* name, CCombiner* tabletop, bool dragNode);

  void Reset() override;
  // The cup's own picture runs every frame; the rest is the combiner rule
  // without the item's Spine pictures.
  void Update(const Vector2& pointer, float dt) override;

  // The cup is emptied back to its base.
  virtual void ClearPlate();
  virtual void AddIngredient(CIngredient* ingredient);
  virtual void ShowBaseParts();
  // The last dish made of exactly the added ingredients; "" for none.
  virtual std::string FindDishName() const;
  // The earlier ingredients by name, then the last one added, joined with
  // "_"; the list keeps that order.
  virtual std::string GetRecipeKey();

  CCombiner* m_pTabletop; // not owned
  Ulmara::Layout::IObject* m_pCupObject = nullptr; // the tabletop's, while a drink is built
  std::vector<CIngredient*> m_addedIngredients; // not owned

private:
  void HideNonSceneObjects();
};

} // namespace Ovenfly
