#pragma once
#include <list>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 22's automatic cooker: loaded places cook together; with an
// automatic machine the finished items wait until its animation is half
// played before they can be taken. The start sounds play once a run.
class CLoc22AutoCooker : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;

  void RegisterSpineEvents() override;
  void OnItemArrived(int place) override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  bool m_bFinishPending = false;
  bool m_bStartSoundsPlayed = false;
  std::list<int> m_lstHandOver; // place numbers, waiting for the machine
  Vector2 m_vCursorAdjust{0.0f, 0.0f};

private:
  float RunDuration() const;
  bool MachineHalfDone() const;
  void HandOverWaiting();
  // The places of the run get their items; in automatic mode one waits
  // for the machine.
  void FinishRun();
  bool HasPlaceToFill() const;
};

} // namespace Ovenfly
