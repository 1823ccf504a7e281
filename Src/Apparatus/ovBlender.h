#pragma once
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovBlenderNode.h"

namespace Ovenfly {

// One-place drink maker: a click heap puts an ingredient in, the jug works
// for the level's time and holds the drink until the player drags it out.
class CBlender : public CApparatus, public IStateAnimations {
public:
  using CApparatus::CApparatus;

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
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // IStateAnimations.
  void ResetPartSpines() override;
  bool PlayStateAnimation(int state, bool loop) override;

  // The click target of heaps; the source plays the drop sound.
  void ReceiveItem(CIngredient* ingredient, CApparatus* source);
  void StartBlending();
  void FinishBlending();
  void StartDrag();
  void SetEmpty();
  void ShowStateParts(const char* state);

  bool m_bEmpty = false;
  float m_fWorkTimer = 0.0f;
  CBlenderNode* m_pcPlaceNode = nullptr;    // in m_lItemNodes, which owns it
  CBlenderNode* m_pcKindDragNode = nullptr; // also m_pcDragNode
  Vector2 m_aSelectionQuad[4] = {};

private:
  void ResetToIdle();
  float WorkDuration() const;
  bool m_bDragBound = false;
  bool m_bPlaceBound = false;
};

} // namespace Ovenfly
