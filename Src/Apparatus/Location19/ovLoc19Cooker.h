#pragma once
#include <array>
#include <optional>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The cooker of restaurant 19: a tap on the machine starts a portion of its
// base ingredient on the first free place; each place cooks with the
// generic timers and shows its condition by pictures, effects and a yellow,
// green or red light. A language change makes the state parts opaque again.
class CLoc19Cooker : public CCooker, public Ulmara::IEventHandler {
public:
  static constexpr int kZoneLevels = 4;
  static constexpr int kZonePlaces = 4;
  using Quad = std::array<Vector2, 4>;

  CLoc19Cooker(const char* name, const char* nameId, int kind, CGameData* gameData,
               Ulmara::CEventDispatcher* dispatcher);
  ~CLoc19Cooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void ResomeCooker(int /*place*/) override {}
  void ShowPlaceIndicator(int /*place*/) override {}
  void TakeItem(CItemNode* place) override;

  void OnEvent(const Ulmara::SEvent* event) override;

  void ShowStateParts(int place, const char* state);
  // Empty condition: only the parts without one.
  void ShowOutputParts(int place, const char* condition);
  void SetConditionEffects(int place, const char* condition);
  // Empty colour: the place's lights all off.
  void ShowIndicator(int place, const char* colour);

  std::vector<Ulmara::Layout::IObject*> m_lOutputParts;
  std::vector<Ulmara::Layout::IObject*> m_lIndicatorParts;
  std::vector<Ulmara::Layout::IObject*> m_lLoadedObjects;
  std::vector<Ulmara::Layout::IObject*> m_lEffects;
  // By "ApparatusUpgrade" 0 to 3 and "PlaceNR" 1 to 4.
  std::optional<Quad> m_aPlaceZones[kZoneLevels][kZonePlaces];
  Quad m_zone{};

private:
  const std::optional<Quad>& PlaceZone(int place) const;
  bool CanPickUp(const CItemNode* place) const;
  int BaseIngredientLevel() const;
  bool IsShownOutputPart(const Ulmara::Layout::IObject* part, int place) const;
};

} // namespace Ovenfly
