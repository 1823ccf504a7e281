#pragma once
#include <vector>

#include "Src/Apparatus/Shared/ovKitchenParts.h"
#include "Src/Apparatus/ovCooker.h"

namespace Ovenfly {

// The boiler of restaurant 20: an item assembled elsewhere is dropped on
// one of up to four places and boils there on the cooker's timers. Each
// place has its own zone per level, "Idle", "DraggedOn" and "Active" state
// parts, a looping track of the level's Spine object while it boils and
// effects by state. Restaurant 27's contact grill and restaurant 35's boiler
// build on it.
class CLoc20Boiler : public CCooker {
public:
  static constexpr int kPlaces = 4;
  static constexpr float kHoverSoundGap = 0.02f;
  enum EPlaceState : int { PLACE_ACTIVE = 1, PLACE_DRAGGED_ON = 2, PLACE_IDLE = 3 };

  using CCooker::CCooker;
  ~CLoc20Boiler() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;

  // A combined item of one of the boiler's outputs that needs no further
  // preparation.
  bool AcceptsItem(const COutputItem* output) const;
  void ShowPlaceState(int place, const char* state);
  void StartPlaceTrack(int place);
  void ClearPlaceTrack(int place);
  void StartPlaceEffects(int place, const char* state);
  void StopPlaceEffects(int place, bool immediately);

  int m_aiPlaceState[kPlaces] = {};
  bool m_bDragSoundPending = true;
  bool m_bIdleSoundPending = false;
  float m_fDragSoundDelay = 0.0f;
  float m_fIdleSoundDelay = 0.0f;
  std::vector<Ulmara::Layout::IObject*> m_vecLoadedObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecSpineObjects;
  std::vector<Ulmara::Layout::IObject*> m_vecStateParts;
  std::vector<Ulmara::Layout::IObject*> m_vecOutputParts;
  std::vector<Ulmara::Layout::IObject*> m_vecEffects;
  CLoc20PlaceZones m_PlaceZones;

protected:
  // Free: shown, enabled, not taken and empty.
  static bool IsFree(const CItemNode& place);
  bool ZoneContains(int place, const Vector2& point) const;
  // The point a hover or a drop is tested at: where the dragged item lands.
  virtual Vector2 HoverPoint(const Vector2& pointer, const CItemNode* dragged) const
  {
    return DropPoint(pointer, dragged);
  }
  // The place's Output part of the current level; null when none.
  Ulmara::Layout::IObject* CurrentOutput(int place) const;
  // The first Spine object of the current level with an animation.
  Ulmara::Layout::IObject* CurrentSpine() const;
  void SetPlaceState(int place, int state, const char* name);
  // Plays the hover sound unless it played less than the gap ago.
  void PlayHoverSound(bool& pending, float& delay, int sound);
};

} // namespace Ovenfly
