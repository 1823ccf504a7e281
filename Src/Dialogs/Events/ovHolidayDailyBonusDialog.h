#pragma once
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"

namespace Ovenfly {

class CButton;

// The small daily present of a gift occasion's days: a tap on the present
// plays a gem effect, grants 2 gems while it plays, tells the wallet server
// the bonus was used, and the dialog closes when the effect has ended.
class CHolidayDailyBonusDialog : public CStagedLayoutDialog, public IHolidayDailyBonusDialog {
public:
  static constexpr const char* kLayoutName = "HolidayDailyBonus";
  static constexpr int kBonusGems = 2;
  static constexpr float kGrantProgress = 0.6f;
  static constexpr float kSoundProgress = 0.075f;

  explicit CHolidayDailyBonusDialog(CGameData* gameData);

  // Opens the dialog when a bonus is due and nothing stands in the way; a
  // content pack still to come starts its download and the check runs again.
  static void CheckAndOpen(CGameData* gameData);
  void OpenWhenDue() override { CheckAndOpen(m_pOwner); }

  bool OnPointerUp(const Vector2& point) override;
  void OnClosed() override;
  void Update(float dt) override;
  void Clear() override;
  bool BuildFromLayout() override;

  // What tests read.
  bool IsClaimed() const { return m_bClaimed; }
  bool AreGemsGranted() const { return m_bGemsGranted; }
  IObject* GetGemsEffect() const { return m_pGemsEffect; }
  CButton* GetPresentButton() const { return m_pPresent; }

private:
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  void Sort(IObject* object);
  void GrantGems(bool countUp);

  std::vector<IObject*> m_spines;     // the layout's
  IObject* m_pGemsEffect = nullptr;   // the layout's
  IObject* m_pGemsSound = nullptr;    // the layout's
  IObject* m_pPresentSound = nullptr; // the layout's
  Ulmara::SSoundHandle m_gemsHandle;
  Ulmara::SSoundHandle m_presentHandle;
  CButton* m_pPresent = nullptr; // owned by the base's list
  bool m_bClaimed = false;
  bool m_bGemsGranted = false;
  bool m_bGemsSoundPending = false;
};

} // namespace Ovenfly
