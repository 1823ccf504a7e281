#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

class CApparatusNode;

// What the blower and the dispenser share: numbered places that are
// appliance nodes with their own item states, a drag node that borrows the
// item state of the place it carries from, selection quads and table-stock
// pictures.
class CPlaceApparatus : public CApparatus {
public:
  using Quad = std::array<Vector2, 4>;
  using CApparatus::CApparatus;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override { SetPlacesEnabled(enabled, place); }
  void OnItemReleased(IItemNode* node) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool HitTest(const Vector2& point) const override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetItems() override { ArmPlaceEffects(); }
  void ResetForLevel() override;

  // The first place node of that number; null when none has it.
  CApparatusNode* FindPlace(int place) const;
  // The drag node takes over the place's item state itself.
  void StartDrag(CApparatusNode* place);

  std::vector<CApparatusNode*> m_lPlaces; // in m_lItemNodes, which owns them
  CApparatusNode* m_pcKindDragNode = nullptr; // also m_pcDragNode
  std::vector<Ulmara::Layout::IObject*> m_lTableIngredients;
  std::vector<Quad> m_lSelectionQuads;

protected:
  // Builds the drag node and one place per PlaceCount of the highest level;
  // keepPosition is the kind's keep-position word.
  template <class Node>
  void CreatePlaceNodes(const char* dragName, int keepPosition);
  // The parts of a place: its selection zone and its output pictures.
  void BindPlacePart(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen);
  // Table stock by level and ingredient level.
  bool IsHeldTableStock(const Ulmara::Layout::IObject* part) const;
  // A layout object without "ApparatusPart": a state part.
  virtual void AddStatePart(Ulmara::Layout::IObject* object) { m_lLevelParts.push_back(object); }
  // Shown, active, not takeable, enabled and holding an item.
  static bool IsFull(const CApparatusNode& place);
  // The drag node is handed out from a place, the one it carried before
  // being put back first.
  void HandOutDrag(CApparatusNode* place, IItemNode** dragSlot);

private:
  void AddPlaceNode(CApparatusNode* node, int place);
};

template <class Node>
void CPlaceApparatus::CreatePlaceNodes(const char* dragName, int keepPosition)
{
  auto* drag = new Node(dragName, this, true);
  drag->m_iKeepPosition = keepPosition;
  drag->m_bShown = true;
  m_pcKindDragNode = drag;
  m_pcDragNode = drag;
  for (int n = 1; n <= m_iMaxPlaceCount; ++n) {
    auto* node = new Node((m_szName + "Node" + std::to_string(n)).c_str(), this, false);
    node->m_iKeepPosition = keepPosition;
    AddPlaceNode(node, n);
  }
}

} // namespace Ovenfly
