#pragma once
#include <memory>
#include <vector>

#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

class CLoc30SmoothieNode;

// Restaurant 30's smoothie machine: every place is a blender for up to two
// fruits dropped one by one. A fruit dropped while the blender is busy waits
// on the place's pre-order node and follows when the smoothie is done or
// taken. The blender nodes time the blending themselves, so the cooker's
// timers stay frozen.
class CLoc30Smoothie : public CCooker, public CRequestBubble::DishLayoutDelegate {
public:
  CLoc30Smoothie(const char* name, const char* nameId, int kind, CGameData* gameData,
                 Ulmara::CEventDispatcher* dispatcher);
  ~CLoc30Smoothie() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RegisterSpineEvents() override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  void OnItemUsed(int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void TakeItem(CItemNode* place) override;
  void LayoutDish(SRequestVisual& visual) override;

  // The blender is not done yet and the item is one it still takes.
  bool AcceptsNow(const COutputItem* item, const CLoc30SmoothieNode* blender) const;
  CLoc30SmoothieNode* FindSmoothieNode(int place) const;
  // The next queued fruit moves into the blender of the place; with an
  // empty queue the blender may be marked as waiting.
  void PromotePreorder(int place, bool markWaiting);

  std::vector<CLoc30SmoothieNode*> m_SmoothieNodes; // also in m_lItemNodes, which owns them
  std::vector<std::unique_ptr<CItemNode>> m_PreorderNodes;
  int m_iPreorderCapacity = 2;

private:
  void MovePreorderItem(CItemNode* preorder, CLoc30SmoothieNode* blender);
  // The blender's last held item starts blending: told and heard.
  void StartBlending(CLoc30SmoothieNode* blender);
  // The pre-order node's fruits as the blender's "Bottom" and "Top" layers.
  void ShowQueuedLayers(CLoc30SmoothieNode* blender);
  void FindDish(CLoc30SmoothieNode* blender);
  // The drag node's pictures of what the blender held.
  void ShowDragPictures();
};

} // namespace Ovenfly
