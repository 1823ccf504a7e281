#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/ovApparatus.h"
#include "Src/Nodes/ovItemNode.h"

namespace Ovenfly {

// The appliance that hands out its base ingredient: a tap on it starts the
// drag of one portion through its drag node, or, for a click heap, hands
// the ingredient straight to its target appliance. The heap of a limited
// ingredient counts its portions in the restaurant's save block, shows them
// as a row of pictures and is refilled from outside.
class CHeap : public CApparatus, public IHeapPortions {
public:
  using Quad = std::array<Vector2, 4>;

  CHeap(const char* name, const char* nameId, int kind, CGameData* gameData, Ulmara::CEventDispatcher* dispatcher);

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void SetEnabled(bool enabled, int place) override;
  void OnItemReleased(IItemNode* node) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool IsCountLimited() const override;
  bool HitTest(const Vector2& point) const override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;

  // What the restaurant data asks of a heap of cupcakes.
  int GetPortionCount() const override { return m_iPortions; }
  bool IsRefillable() const override { return IsCountLimited(); }
  void SetCupcakeCounts(int count) override { m_iLevelPortions = m_iPortions = count; }

  // The kind operations, which the heap machine and restaurant heaps
  // replace one by one.
  void ReturnPortion(const Vector2& from) override;
  void RefreshIngredientParts(bool visible) override;
  virtual void ShowIngredientState(const char* state);
  virtual void AddPortions(int count);
  virtual void RefreshPortions();
  virtual void SetHeapValues(int first, int second);
  // The portion picture a take hides; null when the pictures do not stand
  // for the portions (more portions than pictures, or none shown).
  virtual Ulmara::Layout::IObject* TakePortion();
  virtual void StartDrag();

  void OnPortionGone(bool trashed) override;
  // Tells the wallet server how many portions of a limited ingredient are
  // left.
  void ReportStock();

  int m_iLevelPortions = -1; // -1: unlimited
  int m_iPortions = -1;      // -1: unlimited
  int m_aHeapValues[2] = {0, 0};
  // The part lists are filled at the front: they hold the layout's offer
  // order reversed. The active portions follow the portion parts' order.
  std::vector<Ulmara::Layout::IObject*> m_lActivePortions;
  std::vector<Ulmara::Layout::IObject*> m_lPortionParts;
  std::vector<Ulmara::Layout::IObject*> m_lDraggableParts;
  std::vector<Ulmara::Layout::IObject*> m_lTableParts;
  std::vector<Ulmara::Layout::IObject*> m_lTableIngredientParts;
  CItemNode* m_pDragNode = nullptr; // also m_pcDragNode, which owns it
  std::vector<Quad> m_lSelectionQuads; // in offer order

protected:
  // The part shows the base ingredient's current level, and with levels
  // also the appliance's.
  bool MatchesIngredientLevel(const Ulmara::Layout::IObject* part) const;
  bool MatchesLevels(const Ulmara::Layout::IObject* part) const;
  // Which portion and drag pictures a refresh takes as the current ones.
  virtual bool IsCurrentPart(const Ulmara::Layout::IObject* part) const { return MatchesIngredientLevel(part); }
  // The heap's parts by their "ApparatusPart".
  void BindHeapPart(Ulmara::Layout::IObject* object);
  // The drag of one portion through the drag node; it starts at the taken
  // picture (its laid-out position or its offset) or at the point.
  int StartPortionDrag(const Vector2& point, IItemNode** dragSlot, bool laidOut);
  // The click action: hands the base ingredient to the target appliance.
  int HandToTarget();

private:
  int IngredientLevel() const;
  template <class Visit>
  void ForLevelParts(Visit visit) const;
};

} // namespace Ovenfly
