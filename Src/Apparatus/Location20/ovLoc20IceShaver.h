#pragma once
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovCombiner.h"

namespace Ovenfly {

// The ice shaver of restaurant 20: each of up to four places fills its cup
// with shaved ice over the cooking time, its "filling" animation sped up or
// slowed to end exactly then; a topping dropped on a full cup forms the
// dish, which is tapped away, and the place fills again. Each place has an
// indicator track ("Active" while filling, "Idle" when full) and effects.
class CLoc20IceShaver : public CCombiner {
public:
  static constexpr int kPlaces = 4;
  static constexpr int kCountedLocation = 20;
  static constexpr int kIceWord = 1344;

  using CCombiner::CCombiner;
  ~CLoc20IceShaver() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshVisuals() override;
  void RefreshBreakdownEligibility() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void PickUpItem(CItemNode* plate) override;

  void StartFilling(CItemNode* place);
  void OnFillComplete(CItemNode* place);
  void ShowIndicator(int place, const char* name);
  void StartPlaceEffects(int place);
  void StopPlaceEffects(int place, bool immediately);
  void ApplyDishSkin(CItemNode* place);

  std::vector<Ulmara::Layout::IObject*> m_vecLoadedObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecIndicators;
  std::vector<Ulmara::Layout::IObject*> m_vecOutputSpine;
  std::vector<Ulmara::Layout::IObject*> m_vecEffects;
  CLoc20PlaceZones m_PlaceZones;
  Vector2 m_avPlaceScale[kPlaces] = {};
  float m_fIndicatorSpeed = 0.0f;
  float m_fFillSpeed = 0.0f;
  bool m_abReady[kPlaces] = {};

private:
  bool IsReady(const CItemNode& place) const;
  bool ZoneContains(int place, const Vector2& point) const;
  // The custom time when set, else the cooking time of the current state.
  float FillTime() const;
  // "filling_%02dlvl" with the base ingredient's level.
  std::string FillingAnimation() const;
  // The first effect of the place at the current level with an emitter.
  Ulmara::Layout::IObject* PlaceEffect(int place) const;
  // The place's ready cup that takes the dragged topping.
  bool TakesTopping(CItemNode& place, CItemNode* dragged, const Vector2& at) const;
  void OnCupEvent(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
};

} // namespace Ovenfly
