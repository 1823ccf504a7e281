#pragma once
#include <string>
#include <vector>

#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The appliance on which the player assembles dishes: a row of plates, each
// served a base ingredient from the stock on the table, then the
// ingredients dragged or handed to it, until its held items form one of the
// output dishes; a finished plate is dragged to a customer, to another
// appliance, or onto an empty plate. Pointer input is in
// ovCombinerInput.cpp.
class CCombiner : public CApparatus, public ICombinerPlates {
public:
  static constexpr float kDragStartDistance = 0.03f;
  static constexpr float kCombineSwipeDistance = 0.15f;
  static constexpr float kHighlightScale = 1.1f;

  CCombiner(const char* name, const char* nameId, int kind, CGameData* gameData,
            Ulmara::CEventDispatcher* dispatcher);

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
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  // Restaurant 10's mats sound when they roll back open.
  void RegisterSpineEvents() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // The kind operations, which the restaurant combiners replace one by one.
  // A click appliance targeting this combiner hands an item to its first
  // plate.
  virtual void ReceiveItem(const SItemRecord& record, CApparatus* source);
  void UpdatePlateDish(CItemNode* plate) override;
  // A dragged dish of this combiner onto an empty plate.
  virtual bool MoveItem(CItemNode* dragged, CItemNode* plate);
  // A plate's picture that draws a carried one when the item moves onto
  // the plate: the same layout object.
  virtual bool DrawsCarriedPicture(const SItemObject& plate, const SItemObject& carried) const;
  virtual void PlaceBase(CItemNode* plate);
  virtual void AddIngredient(CItemNode* plate, const SItemRecord& record);
  virtual void DropItemOnPlate(CItemNode* dragged, CItemNode* plate);
  virtual void PickUpItem(CItemNode* plate);

  // A dish of this combiner that is not spoiled.
  bool ProducesItem(CItemNode* dragged) const;
  void ClearPlateNode(CItemNode* plate);
  // The combine action turns a complete plate into its dish.
  void FinishCombining(CItemNode* plate);
  // The plate of that place number; null when there is none.
  CItemNode* FindPlate(int place) const;
  // The first appliance whose base ingredient is the item, when a heap,
  // sounds the drop on the table.
  void PlayHeapDropSound(const COutputItem* item);
  // The plate's Spine pictures play the item's "Add" on the track of its
  // last held item, unless the combiner plays none.
  void PlayAddAnimation(CItemData& plate, const COutputItem* item) const;

  std::vector<Ulmara::Layout::IObject*> m_lTableIngredients; // offer order reversed
  Ulmara::Layout::IObject* m_pcSelectionZone = nullptr;
  CItemNode* m_pcKindDragNode = nullptr; // also m_pcDragNode, which owns it
  std::vector<CItemNode*> m_lPlates;     // also in m_lItemNodes, which owns them
  bool m_bPlaceDishLayoutDiffers = false;
  bool m_bPreventPlacingBackDish = false;
  bool m_bRequiresCombineAction = false;
  bool m_bUseCombineAnimation = false;
  // The plate's Spine pictures play "Add" for every ingredient added.
  bool m_bPlayAddAnimation = true;
  int m_iTableIngredientOutputCount = -1;
  // The press on a plate until it moves far enough to drag or combine.
  IItemNode** m_ppcDragSlot = nullptr;
  CItemNode* m_pcHeldPlate = nullptr;
  float m_fDragStartDistance = kDragStartDistance;
  float m_fHoldDistance = 0.0f;
  float m_fCombineSwipeDistance = kCombineSwipeDistance;
  Vector2 m_vPressPoint{0.0f, 0.0f};
  Vector2 m_vPointerPoint{0.0f, 0.0f};
  Vector2 m_vPreviousPointerPoint{0.0f, 0.0f};

protected:
  // Whether a plate takes the dragged item, for the highlight and the drop.
  virtual bool PlateAccepts(CItemNode* plate, CItemNode* dragged) const;
  // The resources of a plate's (or the drag node's) pictures.
  virtual void RequestPlateResources(CItemNode* plate) { plate->GetItemData().RequestVisibleResources(); }
  virtual void ReleasePlateResources(CItemNode* plate) { plate->GetItemData().ReleaseVisibleResources(); }
  // The held plate goes to the drag node, lifted as the input asks.
  void StartPlateDrag(const Vector2& point);
  // The plate is served the base ingredient from the table stock.
  void ServePlate(CItemNode* plate);
  // The pressed plate is held until the pointer moves far enough to drag it.
  int HoldPlate(CItemNode* pressed, const Vector2& point, IItemNode** dragSlot);
  // The dish is done: prepared in the dish table, reported to the
  // achievements and tasks.
  void ReportDish(CDish* dish, bool madeHere);
  // A plate drawn by a Spine object: picked up, the drag node shows each
  // held item's own picture where the plate stands and the plate keeps its
  // empty pose; back on the plate, the pose is the finished dish's
  // "%s_Rolled" end, or each carried item's "%s_Add" on its own track.
  void ShowCarriedSpineItems(CItemNode* plate, CItemData& carried);
  static void PoseArrivedSpinePlate(CItemData& item, const std::vector<SItemRecord>& carried);
  // The drag node and the plates, as nodes of that class; restaurant
  // combiners draw or hit-test their plates their own way.
  template <class Node, class DragNode = Node>
  void CreatePlates(const char* dragName)
  {
    m_pcKindDragNode = new DragNode(dragName, this, true);
    m_pcKindDragNode->m_bShown = true;
    m_pcKindDragNode->SetRenderFunction([node = m_pcKindDragNode] { node->RenderItem(); });
    m_pcDragNode = m_pcKindDragNode;
    for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
      CItemNode* plate = new Node((m_szName + "Node" + std::to_string(n)).c_str(), this, false);
      plate->m_iPlace = n;
      plate->m_bShown = m_pcUpgrade && n <= m_pcUpgrade->PlaceCount;
      plate->GetItemData().m_pOutputItem = m_pcBaseIngredient;
      UpdatePlateDish(plate);
      plate->GetItemData().UpdateAcceptedItems();
      m_lPlates.push_back(plate);
      m_lItemNodes.push_back(plate);
    }
  }

private:
  void PlayUISound(unsigned id) const;
  void OnRollingBack(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  // Records the dish in the current restaurant's dish table.
  void RegisterDish(const CDish* dish);
  // A table-stock part of the base ingredient's level, or, without one, of
  // the appliance's level.
  bool IsShownTableStock(const Ulmara::Layout::IObject* part) const;
  // A table-stock part whose resources the current levels hold.
  bool IsHeldTableStock(const Ulmara::Layout::IObject* part) const;
  void BindPlatePart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen, const char* part,
                     int place);
  // The plate a press at the point holds; null when none.
  CItemNode* PressablePlate(const Vector2& point) const;
  int ServeTableStock(const Vector2& point);
  void Highlight(const Vector2& point, CApparatusNode* dragged);
  // Any appliance's carried item goes on a plate: an item node's through
  // the kind operations, another drag node's (a blender's, a waffle
  // iron's) by the base rules.
  bool PlateTakes(CItemNode* plate, CApparatusNode* dragged) const;
  void DropCarried(CApparatusNode* dragged, CItemNode* plate);
  // The restaurant counters of a drop.
  void CountDrop(const COutputItem* item, bool accepted);
};

} // namespace Ovenfly
