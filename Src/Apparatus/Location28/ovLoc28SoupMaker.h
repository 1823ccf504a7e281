#pragma once
#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 28's soup maker: a tap on the body starts a run of the level's
// cooking time; finished products are lifted through one shared pick-up
// zone, the highest place first. Restaurant 28's press builds on it.
class CLoc28SoupMaker : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;
  ~CLoc28SoupMaker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshPresentation() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  void SetWorkDuration(float seconds) override;
  void ResetWorkSpeed() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void StartCooking(bool playSound) override;

  // The current level's Spine object; null when the level has none.
  Ulmara::Layout::IObject* LevelAnimation() const;

  LevelSpines m_apLevelAnimations{};
  Ulmara::Layout::IObject* m_pPickUpZone = nullptr; // the layout's
  // A frozen Spine object is not advanced by the update.
  bool m_bAnimationFrozen = false;

protected:
  // The finished product of the highest ready place goes onto the drag
  // node; false when no place has one.
  bool TakeFromPickUpZone(IItemNode** dragSlot);
  // The body tap of a machine that may start now: true when it started.
  bool StartFromBodyTap(const Vector2& point);

private:
  CHeldLayoutParts m_heldParts;
};

} // namespace Ovenfly
