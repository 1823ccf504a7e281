#pragma once
#include <array>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 30's soup machine: its places are bowls holding their base
// from the start. A tap on the body starts a run that pours "Soup" into
// every open bowl without it; garnishes are dropped into a bowl one by
// one. In automatic mode it fills one bowl per run and runs on while a
// free bowl lacks soup.
class CLoc30SoupMaker : public CAutoCooker {
public:
  static constexpr int kLevels = 4;

  using CAutoCooker::CAutoCooker;
  ~CLoc30SoupMaker() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshVisuals() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  bool OnPointerMove(const Vector2& point, IItemNode* dragged) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  void ResetForLevel() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void TakeItem(CItemNode* place) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;

  // The Spine object of the automatic mode, else of the current level.
  Ulmara::Layout::IObject* CurrentMachineSpine() const;
  // The automatic cooking time from the restaurant file's first offer; a
  // missing or unreadable file leaves it as it was.
  void ReadAutomaticCookingTime();

  std::array<Ulmara::Layout::IObject*, kLevels> m_MachineSpines{};
  Ulmara::Layout::IObject* m_pAutomaticSpine = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_RequestedResources;
  Ulmara::Layout::IObject* m_pDragDishLayout = nullptr;

private:
  // The bowls in tap order: from the back with "ReverseOutputTake".
  std::vector<CItemNode*> BowlsInTapOrder() const;
  // Open for the player: holds its base, shows its root, free and enabled.
  bool IsOpenBowl(const CItemNode* bowl) const;
  void ShowIngredientPictures(CItemNode* bowl, const COutputItem* item);
  void PlaySpine(const char* animation, bool visible);

  // Bowl roots by place number - 1; the auto-cooker reuses the output
  // object for its own pictures.
  std::vector<Ulmara::Layout::IObject*> m_PlaceDishLayouts;
};

} // namespace Ovenfly
