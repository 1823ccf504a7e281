#pragma once
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// Where a door's animation starts when it turns round halfway: at the
// mirrored point of the other animation. elapsed and duration are those of
// the animation being left, factor the doors' speed ratio (0.8 from opening
// to closing, 1.25 back), the result a track time of the new animation.
float ReversedDoorTime(float elapsed, float duration, float newDuration, float factor);

// The cabinet that keeps finished items: the player parks an item it
// accepts on a place behind a door, and takes it out later. Doors open while
// an acceptable item is dragged over their place; warm parts fade in while a
// place holds an item.
class CWarmer : public CApparatus, public IWarmerPlaces {
public:
  enum EDoorState : int { DOOR_OPEN = 0, DOOR_CLOSED = 1, DOOR_OPENING = 2, DOOR_CLOSING = 3 };

  struct SDoor {
    Ulmara::Layout::IObject* object = nullptr;
    int place = -1;
    int state = DOOR_CLOSED;
  };
  // A warm part of the current level, with its fade.
  struct SStatePart {
    float fadeTimer = 0.0f;
    int phase = 0; // 0 hidden, 1 fading in, 2 shown, 3 fading out
    Ulmara::Layout::IObject* object = nullptr;
  };

  using CApparatus::CApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void ReleaseItemEffects() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // A dish laid on a place: told and heard.
  void AnnouncePlaced(CItemNode* place);
  // The taken dish is in the drag node: told, heard, and the drag starts.
  int AnnounceDragStart(const CItemNode* taken);
  // The kind operations, which restaurant warmers replace.
  virtual void PickUpItem(CItemNode* place);
  void ShowStateParts(int place) override;
  virtual bool CanHold(const COutputItem* item) const;
  virtual void CopyItemVisuals(CItemNode* from, CItemNode* to);
  virtual void UpdatePlaceParts(int place, float dt);
  virtual void OpenDoor(int place);
  virtual void CloseDoor(int place);

  void FadeOutStateParts(int place) override;
  // The end of a door's "open" or "close" animation.
  void OnDoorEvent(int place, const char* animation);
  CItemNode* FindPlaceNode(int place) const;
  // The last door record of the place; null (with a log line) when the
  // warmer has doors but none for it.
  SDoor* FindDoor(int place);

  std::vector<Ulmara::Layout::IObject*> m_lPlainParts;
  CItemNode* m_pDragNode = nullptr;      // also m_pcDragNode, which owns it
  std::vector<CItemNode*> m_lPlaceNodes; // also in m_lItemNodes, which own them
  int m_iFadeRate = 0;
  std::vector<SStatePart> m_lStateParts;
  std::vector<SDoor> m_lDoors;

private:
  void SetPartAlpha(SStatePart& part);
  void OnDoorComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  bool m_bDragDelegateBound = false;
};

} // namespace Ovenfly
