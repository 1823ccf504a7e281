#pragma once
#include <array>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// Restaurant 23's boiling pot: one batch cooks under a Spine lid that opens
// half way; the cooked batch pulses between the "ColorEffect" colour and
// white until a tap ladles it into the level's PlaceCount portions, which
// are then taken one by one while the next batch may already cook. A
// burned batch is dragged away whole. Batches come from a heap's tap.
class CLoc23Boiler : public CCooker {
public:
  static constexpr int kLidLevels = 4;
  // One swing to white and back lasts about 1.43 s.
  static constexpr float kPulseSpeed = 1.4f;

  CLoc23Boiler(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);
  ~CLoc23Boiler() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RegisterSpineEvents() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  bool ReceiveItemNode(CItemNode* node) override;
  void TakeItem(CItemNode* place) override;

  // Shows the portion pictures 1 to n of this level and ingredient level.
  void RefreshHeapItems(int portions);
  // The lid picture of the current level; null without one.
  Ulmara::Layout::IObject* CurrentLid() const;

  Ulmara::RGBA m_rgbaPulse{255, 255, 255, 255};
  std::vector<Ulmara::Layout::IObject*> m_vecHeldResources;
  std::vector<Ulmara::Layout::IObject*> m_vecHeapObjects;
  std::array<Ulmara::Layout::IObject*, kLidLevels> m_aLidSpine{}; // the layout's
  Ulmara::Layout::IObject* m_pPulsePart = nullptr;                // the layout's
  Ulmara::Layout::IObject* m_pFinishedEffect = nullptr;           // the layout's
  float m_fPulseTimer = 0.0f;
  int m_iPortions = 0;
  bool m_bLidClosing = false;
  bool m_bLidOpen = false;
  bool m_bLidOpening = false;
  bool m_bTakingPortion = false;
  bool m_bReadyForBatch = true;

private:
  void OnLidDone(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void OnLidEffect(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void BindOutputScene(Ulmara::Layout::IObject* scene, Ulmara::Layout::CLayout2D* kitchen);
  void PlayLid(const char* format);
  CItemNode* FirstPlace() const { return m_lPlaceNodes.empty() ? nullptr : m_lPlaceNodes.front(); }
  int PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
};

} // namespace Ovenfly
