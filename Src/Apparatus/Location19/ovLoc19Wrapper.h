#pragma once
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The wrap station of restaurant 19: a combiner whose plate shows one Spine
// wrap. Each ingredient dropped on the base plays its "Add" animation while
// the heap it came from is busy; once all but the base are on, a press and
// a swipe roll the wrap, and the end of "Roll" makes it Cooked. Restaurant
// 22's wrapper builds on it.
class CLoc19Wrapper : public CCombiner {
public:
  static constexpr float kRollDistance = 0.2f;
  static constexpr float kBusyAnimationTime = 0.1f;

  using CCombiner::CCombiner;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PlaceBase(CItemNode* plate) override;
  void AddIngredient(CItemNode* plate, const SItemRecord& record) override;
  void PickUpItem(CItemNode* plate) override;

  // Any animation of the wrap completed.
  virtual void OnAnimationComplete();
  virtual void PlayAddAnimation(const COutputItem* ingredient);

  void PlayRollAnimation();
  // The first output dish's component count; 0 without one.
  int ComponentCount() const;

  Ulmara::Layout::IObject* m_pSpine = nullptr; // the layout's
  int m_iAdded = 0;
  bool m_bRolling = false;
  bool m_bHasBase = false;
  float m_fRollDistanceSq = kRollDistance * kRollDistance;
  Vector2 m_vRollStart{0.0f, 0.0f};
  Vector2 m_vSpinePosition{0.0f, 0.0f};
  Vector2 m_vSpineScale{0.0f, 0.0f};
  CApparatus* m_pBusySource = nullptr; // not owned

private:
  void OnSpineComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  // The heap of the last Add animation is free again.
  void ReleaseBusySource();
  void MoveSpineHome();
  void SetSpineScale(float factor);
};

} // namespace Ovenfly
