#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/Location15/ovLoc15TapZones.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

class CHeap;
class CItemNode;
class CLoc15WaffleNode;

// The waffle iron of restaurant 15, with up to four irons. Batter dropped on
// an empty iron closes it (the iron's trigger animation, one iron after the
// other); a tap then bakes it, and the baked waffle stays on the iron, where
// it burns if left, until it is tapped or dragged out. The trigger appliance
// is the batter bowl, which the iron switches on and off. In automatic mode
// the machine bakes by itself and its waffle, drawn in the place of the
// machine's Output scene once done, is tapped out of it.
class CLoc15WaffleCooker : public CApparatus {
public:
  static constexpr int kMaxPlaces = 4;
  enum EPlaceState : int { PLACE_EMPTY = 0, PLACE_BAKING = 1, PLACE_FILLED = 2 };

  struct SZone {
    TapZone quad;
    int level; // "ApparatusUpgrade"; -1 every level
  };
  struct SPlace {
    bool enabled = true;
    int state = PLACE_EMPTY;
    float time = 0.0f;
  };

  CLoc15WaffleCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                     Ulmara::CEventDispatcher* dispatcher);
  ~CLoc15WaffleCooker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartWorking(bool playSound) override;
  void OnItemUsed(int place) override;
  void OnAutomaticCycleDone() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override { ArmPlaceEffects(); }
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }

  void StartBaking(int place);
  void FinishBaking(int place);
  // The iron's (or the automatic machine's) item goes to the drag node.
  void PickUpPlace(CApparatusNode* node);
  void ResetPlaceStates();
  void PlayTriggerAnimation(int place, int level);
  // An iron without a trigger animation counts as closed.
  bool IsTriggerAnimationRunning(int place) const;
  void OnTriggerAnimationComplete(CLoc15WaffleNode* node);

  std::vector<SZone> m_alTapZones[kMaxPlaces];
  Ulmara::Layout::IObject* m_apTriggers[kMaxPlaces] = {}; // the layout's
  SPlace m_aPlaces[kMaxPlaces];
  std::vector<int> m_lTriggerQueue;
  bool m_bTriggerBusy = false;
  std::string m_szTriggerAnimation;
  std::string m_szTriggerApparatus;

private:
  CLoc15WaffleNode* Iron(int place) const;
  CLoc15WaffleNode* DragNode() const;
  CItemNode* MachineNode() const;
  // A tap on the automatic machine takes its ready waffle.
  int TakeFromMachine(const Vector2& point, IItemNode** dragSlot);
  // The node's item is handed to the caller in the drag node.
  void StartDrag(CApparatusNode* node, IItemNode** dragSlot);
  CHeap* TriggerHeap() const;
  // The first zone of the current level holding the point; null when none.
  const SZone* ZoneAt(int place, const Vector2& point) const;
  // The dragged batter may go on the iron.
  bool Qualifies(int place, const Vector2& point, const CItemData& dragged) const;
  void ShowPlaceState(int place, const char* state);
  float BakingTime() const;
  void StartNextTrigger(int place);
  void ForPlaceResources(bool acquire);
  void OnTriggerComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  // The machine's done waffle shows on its node.
  void ShowMachineWaffle();
  bool m_bDragBound = false;
  bool m_bMachineBound = false;
};

} // namespace Ovenfly
