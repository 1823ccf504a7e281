#pragma once
#include <vector>

#include "Src/Apparatus/ovCooker.h"
#include "Src/Game/ovOutputItem.h"

namespace Ovenfly {

class CIngredient;

// Restaurant 32's cooker whose recipe the player taps together zone by zone
// in the "Order" of its Input steps; the zone whose part is "Output" closes
// the recipe and puts it on the first ready place, which then cooks like
// any cooker's place.
class CLoc32TwoStepsCooker : public CCooker {
public:
  // One Input step and its tap zone.
  struct SInput {
    CIngredient* ingredient = nullptr;          // null when the restaurant has none of that name
    Ulmara::Layout::IObject* zone = nullptr;    // the layout's; none until bound
    int order = 0;
  };

  using CCooker::CCooker;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  void MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition) override;

  // The pending recipe onto the first ready place, which starts cooking;
  // 11 (nothing changed) when no place is ready.
  virtual int StartCooking();
  // A place that can take a recipe; with null, whether any place can.
  virtual bool IsPlaceReady(CItemNode* node) const;
  virtual void SetIngredientVisible(bool visible, const CIngredient* ingredient);
  // The place starts over from the base ingredient, its possible outputs
  // seeded with the dishes its held items lead to.
  virtual void FindCompletedDish(CItemNode* node);

  int m_nCurrentOrder = 0;
  std::vector<SInput> m_lInputs;
  std::vector<SItemRecord> m_lPendingItems;
  std::vector<Ulmara::Layout::IObject*> m_lIngredientPictures; // the layout's
  std::vector<Ulmara::Layout::IObject*> m_lIdleEffects;        // the layout's
  float m_fWarmUpSpacing = 1.0f;
  int m_nWarmUpSteps = 20;

private:
  void ClearPending();
  // The picture shows the ingredient at its current level.
  bool IsPictureOf(const Ulmara::Layout::IObject* picture, const CIngredient* ingredient) const;
  template <class Visit>
  void ForLoadedExtras(Visit visit) const;
};

} // namespace Ovenfly
