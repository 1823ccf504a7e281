#pragma once
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovEventArgs.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

struct SAutomaticMachine;

// Offers the current restaurant's automatic machine for gems while its
// timer runs; once bought, it closes only after the XP star has flown to
// the heads-up display.
class CSpecialOfferMachineDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public IHUDFlightOwner,
                                   public ISpecialOfferMachineDialog {
public:
  static constexpr const char* kLayoutName = "SpecialOfferMachine";

  explicit CSpecialOfferMachineDialog(CGameData* gameData);
  ~CSpecialOfferMachineDialog() override;

  // The restaurant screen starts the current restaurant's offer just before
  // it opens the dialog.
  void StartOffer();
  // The machine was bought while the dialog is on top.
  void CloseAfterUnlock() override;

  // Dialog base.
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void RequestLayoutResources(bool containersOnly) override;
  void ReleaseLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // The heads-up display's side of the XP-star flight.
  bool IsFlightEffectActive() const override { return m_bFlightActive; }
  void OnFlightEffectFinished() override;

  // The machine on offer, looked up afresh: the machine set may be reloaded.
  SAutomaticMachine* Machine() const;
  CButtonNode* GetUnlockButton() const { return m_pUnlock; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  const CObjectArg& GetUnlockArg() const { return m_unlockArg; }
  IObject* GetText(const char* part) const;

private:
  void AddObject(IObject* object);
  // Root objects of another restaurant stay hidden and unloaded.
  bool IsForOtherRestaurant(const IObject* object) const;
  int CurrentRestaurant() const;
  void ShowExpired();
  void Send(int event, Ulmara::CEventArgs* args = nullptr);

  CButtonNode* m_pClose = nullptr;  // the base owns the buttons
  CButtonNode* m_pUnlock = nullptr;
  std::vector<IObject*> m_timerParts; // the layout's
  std::vector<IObject*> m_gemParts;
  IObject* m_pEndedText = nullptr;
  IObject* m_pTimeText = nullptr;
  IObject* m_pGemsText = nullptr;
  IObject* m_pXPText = nullptr;
  IObject* m_pTimerEffect = nullptr;
  IObject* m_pStarEffect = nullptr;
  std::vector<IObject*> m_requested;
  CObjectArg m_unlockArg{nullptr};
  int m_iRestaurant = 0;
  bool m_bFlightActive = false;
};

} // namespace Ovenfly
