#pragma once
#include <vector>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovAutoCookerCombiner.h"

namespace Ovenfly {

// Restaurant 27's spawner combiner: every place keeps a base ingredient of
// its own, which cooks on the place's own timer and finishes alone. Dropped
// ingredients join a place's item; a tap on a cooked place carries its whole
// item off, and a used item is replaced at once. Places are tapped, hovered
// and dropped on within a zone per place and level, and show pictures from
// their "Output" scenes and state parts by what they hold.
class CLoc27SpawnerCombiner : public CAutoCookerCombiner {
public:
  static constexpr int kPlaces = 4;
  static constexpr int kLevels = 4;

  CLoc27SpawnerCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
                        Ulmara::CEventDispatcher* dispatcher);
  ~CLoc27SpawnerCombiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CApparatusNode* place) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  // The pictures and state parts of a place (or of the drag node) follow
  // what it holds and whether it is cooked; its emitters run while it cooks.
  void RefreshPlace(CApparatusNode* node);

  CLoc20PlaceZones m_PlaceZones;
  // The state parts of each place at each level (the layout's).
  std::vector<Ulmara::Layout::IObject*> m_vecStateParts[kPlaces * kLevels];
  float m_fPlaceTimers[kPlaces] = {};

protected:
  // The pointer plus the drag offset, at the pivot of the dragged picture.
  Vector2 DropPoint(const Vector2& point, CApparatusNode& carried) const override;

private:
  bool ZoneContains(const CApparatusNode& node, const Vector2& point) const;
  // Some place of the current level is still raw.
  bool AnyPlaceRaw() const;
  bool BindOutputScene(Ulmara::Layout::IObject* scene, Ulmara::Layout::CLayout2D* kitchen);
  bool ShowsPicture(const CApparatusNode& node, const SItemObject& record, int state) const;
  template <class Visit>
  void ForStateParts(Visit visit) const;
};

} // namespace Ovenfly
