#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/Location28/ovLoc28Activator.h"
#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"
#include "Src/Apparatus/ovSpawner.h"
#include "Src/Game/ovRequestBubble.h"

namespace Ovenfly {

// Restaurant 28's milk machine: a portion dropped from the soy machine fills
// its tank to the level's PlaceCount; each portion lets one place produce,
// and the tank drains a step shortly before each place finishes.
class CLoc28Spawner : public CSpawner,
                      public CLoc28Activator::IActivateControler,
                      public CRequestBubble::DishLayoutDelegate {
public:
  using CSpawner::CSpawner;
  ~CLoc28Spawner() override;

  void Activate() override;
  bool CanActivate() override;
  void LayoutDish(SRequestVisual& visual) override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void RefreshBreakdownEligibility() override;
  void RegisterSpineEvents() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  bool OnPointerUp(const Vector2& point, IItemNode* dragged) override;
  bool SetUpgradeLevel(int level, bool force) override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishPlace(int place) override;
  void PickUpItem(CItemNode* place) override;

  virtual void ShowTopParts();
  virtual void ShowBottomParts();
  virtual void PlayTankAnimation(int from, int to);
  virtual void OnTankAnimationComplete();
  virtual void OnTankAnimationStart();
  // Hands the tank's portions to empty places; true when one started.
  virtual bool FillPlaces();

  // The soy machine, looked up by name at each use.
  CLoc28Activator* Source() const;
  Ulmara::Layout::IObject* TankAnimation() const;
  int GetPlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }
  bool IsDrained(int place) const;

  Ulmara::Layout::IObject* m_pInputZone = nullptr; // the layout's
  int m_nFillCount = 0;
  int m_nAssignedCount = 0;
  bool m_bActivationQueued = false;
  bool m_bTankAnimating = false;
  float m_fDrainLead = 1.0f;
  std::vector<Ulmara::Layout::IObject*> m_alLevelPictures[4]; // the latest bound first
  LevelSpines m_apTankAnimations{};
  std::string m_szSourceName = "SoyMachine";
  // By place number - 1, for every place the machine has.
  std::vector<bool> m_abDrained;
  std::vector<CIngredient*> m_lSiblingIngredients; // the latest first

private:
  void SetDrained(int place, bool drained);
  // The place comes within the drain lead of the end of its production.
  bool IsAboutToDrain(const CItemNode* node) const;
  // The current level's place pictures of the base ingredient's level.
  template <class Visit>
  void ForPlacePictures(int place, Visit visit) const;
  void FillTank();
  void ShowTankParts();
  void ShowPartsOf(const char* shown, const char* hidden);
  void ClearTankListeners();
  void TankStarted(const Ulmara::CSpineAnimation::SEventFunctionParams& params);
  void TankCompleted(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  // Place pictures whose animation runs; the others hold their pose.
  std::vector<const Ulmara::Layout::IObject*> m_lRunningPictures;

  CHeldLayoutParts m_heldParts;
};

} // namespace Ovenfly
