#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

enum ECookerDoorState : int { COOKER_DOOR_CLOSED = 0, COOKER_DOOR_HALF_OPEN = 1, COOKER_DOOR_OPEN = 2 };
enum ECookerPartPhase : int {
  COOKER_PART_IDLE = 1,
  COOKER_PART_FADING_IN = 2,
  COOKER_PART_SHOWN = 3,
  COOKER_PART_FADING_OUT = 4,
  COOKER_PART_DONE = 5,
};

// A layout part that shows how far a place has come: it fades in when the
// place starts cooking and out when its item leaves.
struct SCookerStatePart {
  float timer = 0.0f;
  int phase = COOKER_PART_IDLE;
  Ulmara::Layout::IObject* object = nullptr; // the layout's
};

struct SCookerDoor {
  int index; // place number - 1
  int state;
};

// The tint of the "Active" effects for an item condition (0 raw, 2 cooked,
// 3 burned).
struct SCookerColorEffect {
  uint32_t color;
  int condition;
};

// The generic cooking appliance (grill, stove, fryer, oven): each place
// cooks the raw item a tap puts on it, turns it cooked after the cooking time
// and burned if it lies there too long. The place nodes time the cooking and
// tell the cooker each stage; the cooker shows it with sounds, effects,
// colours, pictures, state parts and oven doors, and hands finished items
// out through its drag node.
class CCooker : public CApparatus, public ICookerPlaces {
public:
  CCooker(const char* name, const char* nameId, int kind, CGameData* gameData, Ulmara::CEventDispatcher* dispatcher);
  ~CCooker() override;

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
  void ReleaseItemEffects() override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void OnItemUsed(int place) override;
  void OnItemLeftPlace(int place) override { HidePlaceIndicator(place); }
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool TryAcceptItem(IItemNode* node) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  // Place -1: the selection zone or the table ingredient of the current
  // levels; a place: its selection or output object; (0, 0) for anything
  // else. Tutorials point at the cooker with it.
  Vector2 GetPartPosition(const char* part, int place) override;

  // The kind operations, which the restaurant cookers replace one by one.
  void UpdatePlace(CItemNode* node, int stage) override;
  virtual void OnPlacePickedUp(int place);
  void ResomeCooker(int place) override;
  void ShowPlaceIndicator(int place) override;
  void HidePlaceIndicator(int place) override;
  // A click heap hands its item over; the generic cooker takes nothing.
  virtual bool ReceiveItemNode(CItemNode* /*node*/) { return false; }
  // A raw item on the first free place; 11 when none is free.
  virtual int LoadItem(CIngredient* ingredient);
  virtual void SetDoorState(int state, int place, bool playSound);
  virtual void OnVisualsRefreshed() {}
  virtual void MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition);
  virtual void TakeItem(CItemNode* place);
  // Where a taken item is held from the pointer, by the picture it leaves
  // with: lifted above a finger, at the tip of a mouse.
  virtual Vector2 GrabOffset(const Vector2& picture, const Vector2& point, float height) const;

  // The node of that place number; null when there is none.
  CItemNode* FindPlaceNode(int place) const;
  // The places whose item burns now: places of this level (shown), enabled
  // and holding an item, at the burned stage (3). The achievements count
  // them over every cooker for "dishes burning at once".
  int CountBurningPlaces() const;

  int m_iColorStep = 0;
  Ulmara::Layout::IObject* m_pSelectionZone = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_lDoorObjects;
  std::vector<Ulmara::Layout::IObject*> m_lUpgradeParts;
  std::vector<Ulmara::Layout::IObject*> m_lTableIngredientParts;
  std::vector<SCookerStatePart> m_lStateParts;
  std::vector<SCookerDoor> m_lDoors;
  std::vector<CItemNode*> m_lPlaceNodes; // also in m_lItemNodes, which owns them
  CItemNode* m_pDragNode = nullptr;      // also m_pcDragNode
  bool m_bHasOven = false;
  int m_iLastTappedPlace = 0;
  std::vector<SCookerColorEffect> m_lColorEffects;

protected:
  // A tap that takes an item by its pictures, from a place past its raw
  // stage; elsewhere on the body it loads a free place.
  int TapByPictures(const Vector2& point, IItemNode** dragSlot);
  // A node that draws its item and holds the base item.
  CItemNode* MakeItemNode(const char* name, bool dragNode);
  // The place's item goes to the drag node (one still flying home lands
  // first), which the slot then holds. Needs the drag node.
  void HandOutPlaceItem(CItemNode* place, IItemNode** dragSlot);
  // HandOutPlaceItem without the taking.
  void PrepareHandOut(CItemNode* place, IItemNode** dragSlot);
  // The drag node takes the place's item and rests on the picture it is
  // carried by.
  virtual void TakeAndAnchor(CItemNode* place, const Vector2& point);
  // The drag node rests where the first picture of the item that is not an
  // ingredient carrier lies, lifted by its height; a picture counts when it
  // is selected, or with `orShown` also when it is merely visible.
  void AnchorDrag(const CItemData& item, const Vector2& point, bool orShown);
  // The drag node now carries the place's item: the place stands empty and
  // takeable again, and a hand-run cooker opens that place's door.
  void MarkPlaceTaken(CItemNode* place);
  // While the resources are held, every place's shown pictures are asked
  // for: the cooker's release gives them up and its acquire asks for none,
  // so a cooker whose place pictures nothing else loads asks here.
  void RequestPlacePictures();
  // The part belongs to the current level.
  bool IsCurrentLevelPart(const Ulmara::Layout::IObject* object) const;
  // Shows the place's pictures of the stage's condition, judged by an
  // output item.
  void ShowConditionObjects(CItemNode* node, int stage, const COutputItem* output, bool hideDragParts);
  void TintPlace(int place, int condition);
  // Moves the place's emitters onto their objects.
  void PlaceEmitters(CItemNode* node);
  // The place's unfinished state parts pick up the phase their timer is in;
  // a cooker that drops nothing onto its place plays no drop sound. Gives
  // the first timer that fits no phase (not a number), which the caller
  // reports as its own failure.
  std::optional<float> ResumeStateParts(int place, bool dropSound);

private:
  // A dragged or offered raw dish of this cooker's outputs.
  bool AcceptsRawDish(const CItemData& item) const;
  // The raw dish starts on the place; a dropped one is used up, an offered
  // one's node reset.
  void PutOnPlace(CItemNode* source, CItemNode* place, bool dropped);
  // The door, upgrade and table parts of the current level and ingredient
  // level.
  template <class Visit>
  void ForLevelParts(Visit visit) const;
  void BindPlacePart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen, const char* part, int place);
  void BindOutput(CItemNode* node, Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  void FadeStateParts(float dt);
  void CountStageChange(CItemNode* node, int before, float dt);
  float TotalTime() const;
  float ActivateTime() const;
  template <class Visit>
  void ForPlaceParts(int place, Visit visit);
};

} // namespace Ovenfly
