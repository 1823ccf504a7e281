#pragma once
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The appliance that makes its output by itself, one item per place: each
// place of the level works for the cooking time, then holds the finished
// item until the player drags it away, and starts the next as soon as it is
// used. The place's item node times the work; the spawner shows it.
class CSpawner : public CApparatus, public ISpawnerPlaces {
public:
  static constexpr int kPlaceSounds = 10;

  // A state part of the current levels with its fade.
  struct SStatePart {
    float fadeTimer = 0.0f;
    int phase = 0; // 1 fading in, 2 shown, 3 fading out, 4 faded out
    Ulmara::Layout::IObject* object = nullptr;
    int state = APPARATUS_STATE_NONE;
  };

  using CApparatus::CApparatus;
  ~CSpawner() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  // The spawner's own binding of an object the base did not claim.
  bool BindSpawnerPart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void RefreshBreakdownEligibility() override;
  void SetEnabled(bool enabled, int place) override;
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // The kind operations, which restaurant spawners replace.
  void FinishPlace(int place) override;
  void StartPlace(int place) override;
  virtual void PickUpItem(CItemNode* place);

  // The last warning before a place is done: the "Finishing" parts and the
  // spill sound, only for spawners that have such parts.
  void PreFinishPlace(int place) override;
  void ApplyItemPartVisibility(CItemData& item);
  bool IsAnyPlaceWorking() const;
  void ApplyPlaceSelectionZones(CItemNode* node);
  void UpdateStateParts(float dt);
  CItemNode* FindPlaceNode(int place) const;

  bool m_bHasFinishing = false;
  float m_fDraggableHeight = 0.0f;
  int m_iFadeRate = 0; // 255 / ActivateTime, truncated to a byte
  Ulmara::Layout::IObject* m_pSelectionObject = nullptr;
  std::vector<SStatePart> m_lStateParts; // layout objects without a role, in offer order
  std::vector<SStatePart> m_lShownStateParts;
  std::vector<CItemNode*> m_lPlaceNodes; // also in m_lItemNodes, which owns them
  CItemNode* m_pDragNode = nullptr;      // also m_pcDragNode, which owns it
  Ulmara::SSoundHandle m_asPlaceSound[kPlaceSounds];

protected:
  // The finished place goes out on the drag node, which the slot then
  // holds (one still under way comes home first).
  int HandOutPlace(CItemNode* taken, IItemNode** dragSlot);
  // The drag node and one place per PlaceCount, as nodes of that class,
  // named after the output.
  template <class Node>
  void CreatePlaces(const char* dragName)
  {
    m_pDragNode = new Node(dragName, this, true);
    m_pDragNode->m_bShown = true;
    m_pDragNode->SetRenderFunction([node = m_pDragNode] { node->RenderItem(); });
    m_pcDragNode = m_pDragNode;
    for (int place = 1; place <= m_iMaxPlaceCount; ++place) {
      CItemNode* node = new Node(m_pcLastOutput ? m_pcLastOutput->GetName() : "Spawner", this, false);
      node->GetItemData().SetOutputItem(m_pcLastOutput, true);
      node->m_iPlace = place;
      node->m_bShown = m_pcUpgrade && place - 1 < m_pcUpgrade->PlaceCount;
      node->SetRenderFunction([node] { node->RenderItem(); });
      m_lPlaceNodes.push_back(node);
      m_lItemNodes.push_back(node);
    }
  }

private:
  // The part shows the current appliance and ingredient levels.
  bool MatchesLevels(int apparatusUpgrade, int ingredientUpgrade) const;
  bool MatchesLevels(const Ulmara::Layout::IObject* part) const;
  template <class Visit>
  void ForPlaceStateParts(int place, Visit visit);
  // Restaurants 2, 3 and 6 count what their spawners finish.
  void CountFinished(const CItemData& item);
  void StopPlaceSound(int place);
  bool m_bDragDelegateBound = false;
};

} // namespace Ovenfly
