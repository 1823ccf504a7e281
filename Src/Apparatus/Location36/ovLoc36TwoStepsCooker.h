#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/Location32/ovLoc32TwoStepsCooker.h"

namespace Ovenfly {

// Restaurant 36's cooking machine: the player taps a recipe's ingredients
// in their "Order", then the picture of the dish they make; every free
// place then cooks that recipe on one shared timer and all of them turn
// Cooked together. Finished portions leave through one shared pick-up area.
class CLoc36TwoStepsCooker : public CLoc32TwoStepsCooker {
public:
  static constexpr int kLevelCount = 4;

  CLoc36TwoStepsCooker(const char* name, const char* nameId, int kind, CGameData* gameData,
                       Ulmara::CEventDispatcher* dispatcher);

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void SetEnabled(bool enabled, int place) override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemUsed(int place) override;
  void OnItemArrived(int place) override;
  void TakeItem(CItemNode* place) override;
  void MoveItemVisual(CItemNode* source, CItemNode* target, bool reposition) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void UpdatePlace(CItemNode* node, int stage) override;
  int StartCooking() override;
  void SetIngredientVisible(bool visible, const CIngredient* ingredient) override;

  // The point lies on the zone of the dish the pending ingredients make.
  virtual bool IsDishZoneTapped(const Vector2& point) const;

  std::vector<Ulmara::Layout::IObject*> m_lDishZones;                          // the layout's
  std::array<Ulmara::Layout::IObject*, kLevelCount> m_apLevelAnimations{};     // the layout's
  std::vector<SItemRecord> m_lCookingItems;
  Ulmara::Layout::IObject* m_pIngredientSelection = nullptr; // the layout's
  float m_fCookingTimer = 0.0f;

protected:
  void TakeAndAnchor(CItemNode* place, const Vector2& point) override;

private:
  // The dish the pending ingredients and one more make; the last such
  // output wins. Null when none fits.
  const CDish* FindCandidateDish() const;
  // Binding that runs after the appliance model's; false when the object
  // is not one of this machine's own.
  bool BindOwnPart(Ulmara::Layout::IObject* object);
  Ulmara::Layout::IObject* CurrentLevelAnimation() const;
  void PlayLevelAnimation(const char* name);
  int PickUp(const Vector2& point, IItemNode** dragSlot);
  void TapIngredient(const Vector2& point);
  void FinishBatch();
  // Shows the place's pictures of this level and of the base ingredient's
  // level; the last one shown becomes its picture.
  void ShowLevelPictures(CItemNode* node);
  bool IsFreePlace(const CItemNode* node) const;
};

} // namespace Ovenfly
