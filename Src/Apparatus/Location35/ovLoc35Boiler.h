#pragma once
#include <vector>

#include "Src/Apparatus/Location20/ovLoc20Boiler.h"

namespace Ovenfly {

// Restaurant 35's pot: restaurant 20's boiler whose places pulse a cooked
// item, whose drag node carries a whole dish layout with its own effects,
// and whose pictures move by ingredient and condition between a place and
// the drag node.
class CLoc35Boiler : public CLoc20Boiler {
public:
  using CLoc20Boiler::CLoc20Boiler;
  ~CLoc35Boiler() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  void ResetForLevel() override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition) override;
  void TakeItem(CItemNode* place) override;
  // The carried dish starts where its place shows it: the drag layout's own
  // pictures stand at the layout's origin.
  void StartDragItem(IItemNode* node, const Vector2& point, IItemNode** dragSlot) override;
  // A mouse holds the picture where it took it; a finger lifts it above.
  Vector2 GrabOffset(const Vector2& picture, const Vector2& point, float height) const override;

  // The scene's nested layout shows on the node; its first nested scene is
  // shown the same way and ends the walk.
  static void ShowDragLayout(CItemNode* node, const Ulmara::Layout::IObject* scene);

  // The drag node's own effects and dish layout, the layout's. The drag
  // node's item state never holds these emitters: its resets release the
  // emitters it holds, and the layout's effect objects still draw them.
  std::vector<Ulmara::Layout::IObject*> m_vecDragEffects;
  Ulmara::Layout::IObject* m_pDragLayout = nullptr;

private:
  // Each shown picture of the source shows on the first target picture of
  // the same ingredient, level and condition, and leaves the source.
  static void CopyPictures(CItemData& from, CItemData& to);
  void StartDragEffects(const char* state);
  void InterruptDragEffects();
  void StopDragEffects();
  // The drag effects of the current appliance and base ingredient level.
  bool IsCurrentDragEffect(const Ulmara::Layout::IObject* effect) const;
  std::vector<Ulmara::Layout::IObject*> m_vecDragLoaded;
};

} // namespace Ovenfly
