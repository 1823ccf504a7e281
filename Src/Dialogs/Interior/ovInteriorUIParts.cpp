/*
 * Lets code that knows only the IItemPanel and IInteriorInfoFrame interfaces work with the
 * concrete interior dialogs. Item panels are wrapped whole: MakeItemPanel gives the caller a
 * CItemPanel that holds its CInfoBottom by value and forwards to it. The information dialog is
 * instead reached through one long-lived link, which looks it up again for every call and does
 * nothing when it is absent. The upgrade notice is separate from both and works on the HUD's star
 * and experience bar.
 */
#include "Src/Dialogs/Interior/ovInteriorUIParts.h"

#include <array>

#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Interior/ovEnvPriceButton.h"
#include "Src/Dialogs/Interior/ovFinishNowButton.h"
#include "Src/Dialogs/Interior/ovInfoBottom.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovEffectDataArray.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"

namespace Ovenfly {
namespace {

// States cross the interface as plain int, and GetState, PutState and SetState pass them on
// without translation. The values of both enums must therefore stay equal; renumbering one alone
// stops the build here.
static_assert(int(IItemPanel::Selected) == int(CInfoBottom::Selected) &&
              int(IItemPanel::Rest) == int(CInfoBottom::Rest) &&
              int(IItemPanel::Growing) == int(CInfoBottom::Growing) &&
              int(IItemPanel::Shrinking) == int(CInfoBottom::Shrinking) &&
              int(IItemPanel::Pressed) == int(CInfoBottom::Pressed));

class CItemPanel : public IItemPanel {
public:
  CItemPanel(const char* nameId, Ulmara::Layout::IObject* object, CEnvironmentItem* item)
      : m_panel(nameId, object, item)
  {
  }

  int GetState() const override { return m_panel.m_eState; }
  // Writes the state field directly and so bypasses CInfoBottom::SetState, which is what the
  // SetState below goes through.
  void PutState(int state) override { m_panel.m_eState = state; }
  void SetState(int state, bool force) override { m_panel.SetState(state, force); }
  void ApplyLook(bool unselectedLook) override { m_panel.ApplyLook(unselectedLook); }
  void ShowButtons(bool show, bool hasNext, bool upgrading) override { m_panel.ShowButtons(show, hasNext, upgrading); }
  bool HitTest(const Ulmara::Vector2& point, const Ulmara::Vector2& offset) override
  {
    return m_panel.HitTest(point, offset);
  }
  bool HitButtons(const Ulmara::Vector2& point) override { return m_panel.HitButtons(point); }
  bool PressButtons(const Ulmara::Vector2& point) override
  {
    // Buttons are asked in the order info, price, finish now, and the first that takes the point
    // ends the search. Where two overlap, the earlier one wins and the later one isn't told. A
    // panel may lack some of them, hence the null test.
    for (CButton* button : Buttons())
      if (button && button->OnPointerDown(point))
        return true;
    return false;
  }
  bool ReleaseButtons(const Ulmara::Vector2& point) override
  {
    for (CButton* button : Buttons())
      if (button && button->OnPointerUp(point))
        return true;
    return false;
  }
  void AnimateScale(float delta) override { m_panel.AnimateScale(delta); }
  void Blink(float dt) override { m_panel.Blink(dt); }
  void SetTimer(float seconds, bool start) override { m_panel.SetTimer(seconds, start); }
  void TickTimer(float elapsed) override { m_panel.TickTimer(elapsed); }
  void UpdateFillClip(float scroll) override { m_panel.UpdateFillClip(scroll); }
  bool IsTimerEnded() const override { return m_panel.IsTimerEnded(); }
  float GetTimerTotal() const override { return m_panel.m_fTimerTotal; }
  float GetTimerRemaining() const override { return m_panel.m_fTimerRemaining; }
  // Sets only the remaining time; the total that GetTimerTotal reports stays as it was.
  void SetTimerRemaining(float seconds) override { m_panel.m_fTimerRemaining = seconds; }
  int GetLevel() const override { return m_panel.m_nLevel; }
  void SetLevel(int level) override { m_panel.m_nLevel = level; }
  void SetPrice(int coins, int gems) override
  {
    // A panel without a price button ignores the price.
    if (m_panel.m_pPriceButton)
      m_panel.m_pPriceButton->SetPrice(coins, gems);
  }
  void SetFinishPrice(int coins, int gems) override
  {
    if (m_panel.m_pFinishNowButton) {
      m_panel.m_pFinishNowButton->SetCoinsText(coins);
      m_panel.m_pFinishNowButton->SetGemsText(gems);
    }
  }
  // Switches the panel to its upgrading look: finish now replaces the price. The info button is
  // moved only for the last level, to the place kept in m_vInfoButtonPos; otherwise it stays where
  // it is.
  void ShowUpgradeButtons(bool lastLevel) override
  {
    if (m_panel.m_pFinishNowButton)
      m_panel.m_pFinishNowButton->SetVisible(true);
    if (m_panel.m_pPriceButton)
      m_panel.m_pPriceButton->SetVisible(false);
    if (m_panel.m_pInfoButton) {
      m_panel.m_pInfoButton->SetVisible(true);
      if (lastLevel)
        m_panel.m_pInfoButton->MoveTo(m_panel.m_vInfoButtonPos);
    }
  }
  // Hides just this one button; the price button that ShowUpgradeButtons hid isn't brought back
  // here.
  void HideFinishNow() override
  {
    if (m_panel.m_pFinishNowButton)
      m_panel.m_pFinishNowButton->SetVisible(false);
  }
  Ulmara::Layout::IObject* GetObject() const override { return m_panel.m_pObject; }
  // The pointer leads into this object, so it is valid only as long as the panel lives and must
  // not be deleted.
  CInfoBottom* AsInfoBottom() override { return &m_panel; }

private:
  std::array<CButton*, 3> Buttons() const
  {
    return {m_panel.m_pInfoButton, m_panel.m_pPriceButton, m_panel.m_pFinishNowButton};
  }

  CInfoBottom m_panel;
};

} // namespace

// Finds the dialog at each call: the dialog manager owns it and may make it
// again.
class CInteriorUIParts::CInfoFrameLink : public IInteriorInfoFrame {
public:
  explicit CInfoFrameLink(CGameData* game) : m_pGameData(game) {}

  CInfoFrame* Find() const
  {
    IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
    // The cast also turns a dialog of another type into null, so callers have a single case to
    // test: no game, no manager, no dialog and a wrong type all look the same.
    return dialogs ? dynamic_cast<CInfoFrame*>(dialogs->FindDialog(EDialogID::InfoFrame)) : nullptr;
  }

  bool IsOpen() const override
  {
    CInfoFrame* frame = Find();
    // A dialog that doesn't exist counts as closed, and in IsLoaded as not loaded.
    return frame && frame->m_bOpen;
  }
  bool IsLoaded() const override
  {
    CInfoFrame* frame = Find();
    return frame && frame->m_bLoaded;
  }
  CEnvironmentItem* GetItem() const override
  {
    CInfoFrame* frame = Find();
    return frame ? frame->GetItem() : nullptr;
  }
  void ShowItem(CEnvironmentItem* item) override { Run([&](CInfoFrame& frame) { frame.ShowItem(item); }); }
  void RefreshName() override { Run([](CInfoFrame& frame) { frame.RefreshName(); }); }
  void UpdateCompletion() override { Run([](CInfoFrame& frame) { frame.UpdateCompletion(); }); }
  void OnFinishPaid(CEnvironmentItem* item) override { Run([&](CInfoFrame& frame) { frame.OnFinishPaid(item); }); }
  void Load(int step) override { Run([&](CInfoFrame& frame) { frame.Load(step); }); }
  void Unload() override { Run([](CInfoFrame& frame) { frame.Unload(); }); }
  void RecomputeClipRects() override { Run([](CInfoFrame& frame) { frame.RecomputeClipRects(); }); }

private:
  // Looks the dialog up once and calls f on it. With no dialog the call is dropped silently, so
  // callers of the void methods get no sign that nothing happened.
  template <class F>
  void Run(F&& f) const
  {
    if (CInfoFrame* frame = Find())
      f(*frame);
  }

  CGameData* m_pGameData; // not owned
};

// The link is made even when game is null; its lookup then finds nothing.
CInteriorUIParts::CInteriorUIParts(CGameData* game)
    : m_pGameData(game), m_pInfoFrame(std::make_unique<CInfoFrameLink>(game))
{
}

// Defaulted here and not in the header, because deleting the link through unique_ptr needs the
// complete CInfoFrameLink, which only this file defines.
CInteriorUIParts::~CInteriorUIParts() = default;

std::unique_ptr<IItemPanel> CInteriorUIParts::MakeItemPanel(const char* nameId, Ulmara::Layout::IObject* object,
                                                             CEnvironmentItem* item)
{
  return std::make_unique<CItemPanel>(nameId, object, item);
}

// Returns the link, not the dialog, and null when there is no dialog at this moment. A pointer
// kept from an earlier call stays valid as long as this object does, even if the dialog goes away,
// since the link searches again on each use.
IInteriorInfoFrame* CInteriorUIParts::FindInfoFrame() { return m_pInfoFrame->Find() ? m_pInfoFrame.get() : nullptr; }

void CInteriorUIParts::OnUpgradeStartedInInfoFrame()
{
  // The bar waits for the information's star to reach it; with no star
  // flying, nothing would let it count on, so it counts at once.
  CHUD* hud = m_pGameData ? dynamic_cast<CHUD*>(m_pGameData->GetHUD()) : nullptr;
  // Without a HUD, a star or its emitter nothing happens at all, and the bar's effect is left
  // running. The star is restarted before the bar's effect is stopped.
  if (SEffectElement* star = hud ? hud->GetInfoFrameFlightEffect() : nullptr; star && star->emitter) {
    star->emitter->Restart();
    hud->StopXPBarEffect();
  }
}

} // namespace Ovenfly
