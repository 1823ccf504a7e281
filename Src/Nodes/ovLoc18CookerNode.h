#pragma once
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

class CLoc18Cooker;

// A place of the restaurant 18 wood oven (or its drag node): it is hit in the
// zone of the oven's upgrade level, times cooking and burning at the speed
// the oven gives it, shows each stage at the doors (the "Finishing" and
// "Finished" effects, "cooking_done" and "burning") and, back home after a
// drag, plays the drop sound of the appliance the item came from.
class CLoc18CookerNode : public CItemNode {
public:
  static constexpr int kLevels = 4;

  CLoc18CookerNode(const char* name, CLoc18Cooker* cooker, bool dragNode);

  Vector2 GetCenter() const override;
  bool HitTest(const Vector2& point) const override;
  // A zone without "ApparatusUpgrade" serves every level.
  void SetSelectionZone(const Ulmara::Layout::IObject* object) override;
  // Only the handler of the item's state, while shown and active; dt is
  // the oven's, already scaled by its heat.
  void Update(const Vector2& pointer, float dt) override;
  void OnWorking(const Vector2& pointer, float dt) override;
  void OnReturning(const Vector2& pointer, float dt) override;
  void OnDragged(const Vector2& pointer, float dt) override;
  void OnIdle(const Vector2& pointer, float dt) override;

  // The item burns at once.
  void Burn();
  // The held items take the condition; the pictures of the stage (0 raw,
  // 2 cooked, 3 burned) show.
  void ShowStage(int condition, int stage);
  // "Active" effects show while cooked, "Burning" ones while burned.
  void RefreshStateEffects();
  void HideEffectObjects();

  // The appliance the item came from; null when unknown.
  CApparatus* m_pSource = nullptr;

private:
  int Side() const { return m_iPlace % 2 == 1 ? 1 : 2; }
  bool SideDoorClosed() const;
  const Vector2* LevelZone() const;

  CLoc18Cooker* m_pCooker;
  Vector2 m_aZones[kLevels][4] = {};
  bool m_abZoneSet[kLevels] = {};
};

} // namespace Ovenfly
