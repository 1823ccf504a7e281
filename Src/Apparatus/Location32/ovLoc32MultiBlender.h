#pragma once
#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"
#include "Src/Apparatus/ovMultiBlender.h"

namespace Ovenfly {

// Restaurant 32's multi-blender: a tap in the level's start zone starts one
// ready place, and a tap in the take zone (the automatic part's zone in
// automatic mode) hands a finished place's product to the target cooker.
class CLoc32MultiBlender : public CMultiBlender {
public:
  using CMultiBlender::CMultiBlender;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void UnbindLayout() override;
  void StartWorking(bool playSound) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void SetAutomaticMode(bool on) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishPlace(int place) override;

  LevelSpines m_apOutputZones{};    // the layout's, by level
  LevelSpines m_apSelectionZones{}; // the layout's, by level
  Ulmara::Layout::IObject* m_pAutomaticZone = nullptr;
  Ulmara::Layout::IObject* m_pTakeZone = nullptr;
  Ulmara::Layout::IObject* m_pStartZone = nullptr;

private:
  // The place a start-zone tap starts: an empty ready one first, else a
  // ready one still holding its product; null when none is ready.
  CApparatusNode* PlaceToStart() const;
};

} // namespace Ovenfly
