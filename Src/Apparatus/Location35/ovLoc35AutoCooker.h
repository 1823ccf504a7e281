#pragma once
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"

namespace Ovenfly {

// The appliance that takes a full place of restaurant 35's auto-cooker when
// its "Click" action hands the item over; the cutting board is one.
class ILoc35ItemReceiver {
public:
  virtual ~ILoc35ItemReceiver() = default;
  // True when the appliance took the place's item.
  virtual bool ReceiveFromAppliance(CApparatusNode* place) = 0;
};

// Restaurant 35's auto-cooker: a tap on its zone starts a run of its Spine
// body; at the end its base ingredient, finished, lands on the free places.
// Its places are hit through their zones and, with the "Click" action, a
// tap hands a full place's item to the target appliance.
class CLoc35AutoCooker : public CAutoCookerCombiner {
public:
  using CAutoCookerCombiner::CAutoCookerCombiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void Update(const Vector2& pointer, float dt) override;
  void SetWorkDuration(float seconds) override;
  void ResetWorkSpeed() override;
  bool HitTest(const Vector2& point) const override;
  void UnbindLayout() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void StartCooking(bool playSound) override;

  // The body of the current level; null when it has none.
  Ulmara::Layout::IObject* m_pCurrentSpine = nullptr;
  CLoc35Zones m_zones;

private:
  // The place's item went to the target: the place waits for the next run.
  void EmptyHandedPlace(CApparatusNode* place);
};

} // namespace Ovenfly
