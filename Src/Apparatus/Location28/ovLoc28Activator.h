#pragma once
#include <vector>

#include "Src/Apparatus/Location28/ovLoc28LevelSpines.h"
#include "Src/Apparatus/ovAdditionalUpgrade.h"
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 28's central machine ("SoyMachine"): a run of the level's
// cooking time makes its buttons ready; a ready button switches on its
// target appliance or lifts a portion for the milk machine, which makes
// this machine pour.
class CLoc28Activator : public CAutoCooker {
public:
  // What the activator's buttons switch on.
  class IActivateControler {
  public:
    virtual ~IActivateControler() = default;
    virtual void Activate() = 0;
    virtual bool CanActivate() = 0;
  };

  struct SButton {
    bool active = true;
    bool ready = false;
    Ulmara::Layout::IObject* zone = nullptr; // the layout's
  };

  static constexpr int kPickUpPlace = 2;

  using CAutoCooker::CAutoCooker;
  ~CLoc28Activator() override;

  bool BindLayoutObject(Ulmara::Layout::IObject* object, Ulmara::Layout::CLayout2D* kitchen) override;
  void CreateItemNodes() override;
  void RefreshPresentation() override;
  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  void OnItemArrived(int place) override;
  void ReleaseResources() override;
  void AcquireResources() override;
  void OnItemUsed(int place) override;
  void UnbindLayout() override;
  void Update(const Vector2& pointer, float dt) override;
  Vector2 GetPartPosition(const char* part, int place) override;
  void SetWorkDuration(float seconds) override;
  void ResetWorkSpeed() override;
  int OnTap(const Vector2& point, IItemNode** dragSlot) override;
  void FinishCooking(bool playSound) override;
  void StartCooking(bool playSound) override;
  virtual void StartTargetEffects();
  virtual void PlayMachineAnimation(int level, const char* animation, bool loop);

  // The milk machine was filled: the pour pictures show and fade out.
  void SetPouring(bool on);
  void UpdatePouring(float dt);
  void OnTargetAnimationComplete(const Ulmara::CSpineAnimation::SEventFunctionParams& params);

  int GetPlaceCount() const { return m_upgrades.GetPlaceCount(); }
  Ulmara::Layout::IObject* MachineAnimation() const;
  Ulmara::Layout::IObject* TargetAnimation() const;

  LevelSpines m_apMachineAnimations{};
  std::vector<SButton> m_lButtons; // the latest bound first
  std::vector<Ulmara::Layout::IObject*> m_lIndicators;
  std::vector<Ulmara::Layout::IObject*> m_lTargetEffects;
  CAdditionalUpgrades m_upgrades;
  LevelSpines m_apTargetAnimations{};
  bool m_bPouring = false;
  bool m_bPourQueued = false;
  bool m_bOutputReady = false;
  bool m_bTargetFrozen = false;
  float m_fPourDuration = 1.0f;
  float m_fPourTimer = 0.0f;

private:
  // PlaceNR -1 belongs to every place count.
  bool IsPlaceAvailable(const Ulmara::Layout::IObject* object) const;
  SButton* PickUpButton();
  const char* TargetOfAnimation() const;
  // Indicators of the level and target: "Empty" ones show while the target
  // waits, "Full" ones while it is filled.
  void ShowIndicators(const char* target, bool filled);
  // The pour pictures of the current level; only the base ingredient's
  // when asked.
  template <class Visit>
  void ForPourPictures(bool baseOnly, Visit visit) const;
  // The target animation waits at the start of "Fill".
  void HoldTargetAtFill();
  // Frees the held animation once the rest of the run is shorter than it.
  void ReleaseTargetWhenDue();
  float WorkDuration() const;
  bool SwitchOn(SButton& button, IApparatus* target);
  void TakePortion(IItemNode** dragSlot, const Vector2& point);

  CHeldLayoutParts m_heldParts;
};

} // namespace Ovenfly
