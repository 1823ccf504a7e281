#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ulmara::Layout {
class CSpineAnimObject;
}

namespace Ovenfly {

// A place of the restaurant 32 ginger-ale tap (or its drag node): a spawner
// place whose drink, chosen by the levels of the tap and of its ingredient,
// stands at the start of its "Fill" animation while the drink is made and
// fills during the last second.
class CLoc32GingerAleNode : public CItemNode {
public:
  static constexpr int kLevels = 4;

  using CItemNode::CItemNode;

  // The spawner rule, with the drink object advancing first; only while
  // shown, active and enabled.
  void Update(const Vector2& pointer, float dt) override;
  // Instead of the early warning, a paused drink fills in the last second.
  void BeforeSpawnerWorkEnds(float duration) override;

  // Files the object under its "IngredientUpgrade" and "ApparatusUpgrade",
  // both 0 to 3; any other object is left out with a log line.
  virtual void AddDrinkObject(Ulmara::Layout::IObject* object);
  virtual void AcquireResources();
  virtual void ReleaseResources();
  // Shown, with the animation on track 0 at its first frame.
  virtual void PlayDrinkAnimation(const char* name, bool loop);
  // Shown and held at the first frame of "Fill".
  virtual void StartFill();
  virtual void SetDrinkVisible(bool visible);
  virtual void BindDrinkBounds();

  // The drink of the current levels of the tap and its ingredient.
  Ulmara::Layout::CSpineAnimObject* CurrentDrink() const;

  float m_fFillLeadTime = 1.0f;
  Ulmara::Layout::CSpineAnimObject* m_drinks[kLevels * kLevels] = {}; // the layout's
  uintptr_t m_uLink = 0; // the tap's own
};

} // namespace Ovenfly
