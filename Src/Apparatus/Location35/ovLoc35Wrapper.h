#pragma once
#include <deque>

#include "Src/Apparatus/Location20/ovLoc20Wrapper.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"

namespace Ovenfly {

// Restaurant 35's wrapping machine: restaurant 20's, hit through zones (one
// per place for manual and automatic work alike), whose add animations
// play one after another per place, whose wraps take the skin of a
// component of the restaurant's dishes, and which reports every animation
// its wraps complete.
class CLoc35Wrapper : public CLoc20Wrapper {
public:
  using CLoc20Wrapper::CLoc20Wrapper;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  bool HitTest(const Vector2& point) const override;
  void UnbindLayout() override;
  void ResetForLevel() override;
  bool HitTestPlace(int place, const Vector2& point) const override;
  // A dropped ingredient's add animation plays at once when the place's
  // previous one is over and nothing waits; otherwise it waits its turn.
  void PlayAddAnimation(CItemNode* place, const COutputItem* item) override;

  // Ingredients dropped on each place whose add animation waits, oldest
  // first.
  std::deque<const COutputItem*> m_lstPendingAdds[kPlaces];
  CLoc35Zones m_zones;

private:
  void StartAddAnimation(CItemNode* place, const COutputItem* item);
  void OnAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  // The first component of the dishes with a "%s_%02dlvl" skin on the wrap.
  void ChooseComponentSkin(Ulmara::CSpineAnimation& animation) const;
};

} // namespace Ovenfly
