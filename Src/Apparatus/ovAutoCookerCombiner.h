#pragma once
#include "Src/Apparatus/ovBatchApparatus.h"
#include "Src/Nodes/ovApparatusNode.h"

namespace Ovenfly {

// A batch machine whose places are also assembly places: the player drops
// ingredients on its bowls, taps the machine, and the batch adds the
// machine's own base ingredient, cooked, to every place that still takes
// it. Its places and drag node are plain appliance nodes drawn from their
// item objects; it owns their item states.
class CAutoCookerCombiner : public CBatchApparatus {
public:
  static constexpr float kHighlightScale = 1.1f;

  using CBatchApparatus::CBatchApparatus;
  ~CAutoCookerCombiner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override { SetPlacesEnabled(enabled, place); }
  void RefreshPresentation() override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  int OnTapAutomatic(const Vector2& point, IItemNode** dragSlot) override { return OnTap(point, dragSlot); }

  virtual void TakeItem(CApparatusNode* place);

  CApparatusNode* DragNode() const { return static_cast<CApparatusNode*>(m_pcDragNode); }
  CApparatusNode* Place(size_t index) const { return static_cast<CApparatusNode*>(m_lItemNodes[index]); }

  Vector2 m_aSelectionQuad[4] = {};
  // Dishes, not only ingredients, may be dropped on the places.
  bool m_bAcceptsDishes = false;

protected:
  bool ForceWorkingSoundStop() const override { return true; }
  // Where a dragged item lands: the pointer plus its grab offset.
  virtual Vector2 DropPoint(const Vector2& point, CApparatusNode& carried) const;

private:
  void FillPlaces(int n);
  // The place is empty again, ready for the recipe's ingredients.
  void EmptyPlace(CApparatusNode* node);
  void SetDrawScale(CApparatusNode* node, float scale);
  bool m_bDragDelegateBound = false;
};

} // namespace Ovenfly
