#pragma once
#include <array>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The sink of restaurant 19: a tap washes a portion on every free place,
// washed portions never burn and are taken from the take zones. With its
// automatic machine it fills three plates in turn by a Spine animation;
// a plate's portion is washed a short delay after it is put down.
class CLoc19Sink : public CCooker {
public:
  static constexpr int kPlates = 3;
  using Quad = std::array<Vector2, 4>;

  using CCooker::CCooker;
  ~CLoc19Sink() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnAutomaticCycleDone() override { StartWorking(true); }
  void RefreshBreakdownEligibility() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerUp(const Vector2& /*point*/, IItemNode* /*dragged*/) override { return false; }
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;

  void SetStateParts(bool active);
  void SelectWashedPicture(CItemNode* node);
  void SetWashEffects(const char* state);
  void ShowPlateParts(bool visible, int plate, const char* name);
  void SetPlateEffects(bool start, int plate);
  void StartAutomaticFill(bool force);
  void OnPlateFilled(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnFillAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  std::vector<Quad> m_lTapZones;
  std::vector<Quad> m_lTakeZones;
  Ulmara::Layout::IObject* m_pSpine = nullptr; // the layout's
  std::vector<Ulmara::Layout::IObject*> m_lAutoParts;
  std::vector<Ulmara::Layout::IObject*> m_lAutoEffects;
  int m_iFillingPlate = 0;
  int m_iTakenPlate = 0;
  float m_fPlateDelay = 0.5f;
  float m_fFillSpeed = 1.0f;
  std::vector<Ulmara::Layout::IObject*> m_lLoadedObjects;
  bool m_abPlateFilled[kPlates] = {};
  float m_afPlateTimer[kPlates] = {};

private:
  bool InTakeZone(const Vector2& point) const;
  CItemNode* FirstPlace() const { return m_lPlaceNodes.empty() ? nullptr : m_lPlaceNodes.front(); }
  COutputItem* WashedItem() const { return m_lOutputs.empty() ? nullptr : m_lOutputs.front(); }
  int BaseIngredientLevel() const;
  void EmptyPlate(int plate);
};

} // namespace Ovenfly
