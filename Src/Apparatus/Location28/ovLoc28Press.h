#pragma once
#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28SoupMaker.h"

namespace Ovenfly {

// Restaurant 28's press ("TofuPress"): the soup maker's run and pick-up,
// but a run starts only after the activator switched the press on, and its
// products take the press's preparation kind.
class CLoc28Press : public CLoc28SoupMaker, public CLoc28Activator::IActivateControler {
public:
  static constexpr int kCountedLocation = 28;

  using CLoc28SoupMaker::CLoc28SoupMaker;

  void Activate() override;
  bool CanActivate() override;

  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  bool m_bActivated = false;
};

} // namespace Ovenfly
