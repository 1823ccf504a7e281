#pragma once

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovHeap.h"

namespace Ovenfly {

class CLoc18Cooker;

// The wood pile of restaurant 18: a tap throws a log into the oven named by
// "TargetApparatus". At most three logs fly at once; the oven's firebox is
// open while any does, and each arrival heats the oven.
class CLoc18Wood : public CHeap {
public:
  static constexpr int kLogs = 3;

  using CHeap::CHeap;
  ~CLoc18Wood() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void Update(const Vector2& pointer, float dt) override;
  int GetLevelValue(int /*what*/, int /*level*/) override { return m_pcUpgrade ? m_pcUpgrade->Level : 0; }
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  void LogArrived(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  int m_iLogsFlying = 0;
  CLoc18Cooker* m_pTargetOven = nullptr;
  Ulmara::Layout::IObject* m_pLogTemplate = nullptr;
  Ulmara::Layout::IObject* m_apLogs[kLogs] = {}; // owned by the template's container
};

} // namespace Ovenfly
