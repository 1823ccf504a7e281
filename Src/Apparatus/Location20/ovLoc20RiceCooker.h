#pragma once
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The rice cooker of restaurant 20: one pot with a lid over up to four
// portion places. A tap on the idle pot closes the lid and cooks for the
// cooking time, the lid's "cooking" animation stretched over exactly that
// time; then the lid opens and every usable place holds a cooked portion.
// Restaurant 27's tzatziki maker builds on it.
class CLoc20RiceCooker : public CCooker {
public:
  static constexpr int kCountedLocation = 20;
  static constexpr int kPortionsWord = 1345;

  using CCooker::CCooker;
  ~CLoc20RiceCooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;
  // The lid finished an animation: after closing, it starts cooking.
  virtual void OnLidAnimationComplete();

  Ulmara::Layout::IObject* m_pLid = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_vecSpineObjects;
  float m_fElapsed = 0.0f;
  float m_fLidSpeed = 1.0f;
  bool m_bLidClosing = false;
  std::vector<Ulmara::Layout::IObject*> m_vecLoadedObjects;
  Vector2 m_LidZone[4] = {};
  std::vector<Ulmara::Layout::IObject*> m_vecEffects;

protected:
  // The custom time when set, else the cooking time of the current state.
  float PotTime() const;
  void StartPot();
  void FinishPot();
  void OnLidEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
};

} // namespace Ovenfly
