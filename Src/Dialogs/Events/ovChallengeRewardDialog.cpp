/*
 * Settles a finished challenge: it decides between reward, consolation and nothing, shows the
 * matching layout objects, and pays out when the OK button is released. The outcome is fixed in
 * BuildFromLayout before the layout is sorted, because Sort picks texts and visibility from it and
 * the release handler pays the same stored amounts. Showing the dialog marks the restaurant's
 * block as reward pending; the release replaces that mark with finished or consoled and then
 * informs the challenge manager.
 */
#include "Src/Dialogs/Events/ovChallengeRewardDialog.h"

#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The display's menu, task and two add-currency buttons.
constexpr unsigned kHudButtons = 2 | 4 | 128 | 256;

// Visibility applies to an object of any kind, so an icon goes with its number, but only text
// objects receive the amount.
void ShowAmount(IObject* object, int amount, bool shown)
{
  object->SetVisible(shown);
  if (shown && object->GetTypeID() == L::OBJECT_TEXT)
    SetPlainText(object, FormatNumbers("%d", {amount}).c_str());
}

} // namespace

CChallengeRewardDialog::CChallengeRewardDialog(CGameData* gameData)
  : CChallengeDialogBase(kLayoutName, EDialogID::ChallengeReward, kLayoutName, gameData)
{
}

// Winning needs a restaurant, at least one challenge level and a positive first level index; then
// each level must have a result of 1 or more. With three levels and results 1, 2 and 0, the third
// clears m_bWon and ends the loop. A missing result counts as not played.
void CChallengeRewardDialog::DecideOutcome()
{
  const int count = Challenge().GetLevelCount();
  m_bWon = Challenge().GetLocation() >= 1 && count > 0 && Challenge().GetFirstLevelIndex() > 0;
  for (int level = 0; m_bWon && level < count; ++level) {
    const int32_t* result = LevelResult(level);
    m_bWon = result && *result >= 1;
  }
  m_bConsolation = Challenge().IsConsolationDue();
  // The consolation amounts are stored even when no consolation is due. Sort hides them and
  // OnPointerUp skips Grant in that case, so these fields alone don't tell whether anything is
  // paid.
  const SChallengeAmounts amounts = m_bWon ? Challenge().GetReward() : Challenge().GetConsolation();
  m_iCoins = amounts.coins;
  m_iGems = amounts.gems;
}

bool CChallengeRewardDialog::BuildFromLayout()
{
  // Must run before the base builds the layout, since the objects sorted there depend on the
  // outcome.
  DecideOutcome();
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  m_bClosed = false;
  RequestResourceContainers(m_pLayoutResource);
  // Counted so that the release can give back as many container requests as were made.
  ++m_iContainerRequests;
  return true;
}

void CChallengeRewardDialog::AddLayoutRootObject(IObject* object)
{
  Walk(object, [this](IObject* item) { Sort(item); });
}

void CChallengeRewardDialog::Sort(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const char* part = GetPropertyUIChallengeScreenPart(object);
  const int kind = object->GetTypeID();
  const bool claimable = m_bWon || m_bConsolation;
  if (Is(part, "Button_Ok")) {
    if (kind == L::OBJECT_DUMMY) {
      object->SetVisible(false);
    } else if (kind == L::OBJECT_TEXT) {
      auto* text = static_cast<L::CTextObject*>(object);
      if (CDictionaryList* words = m_pOwner ? m_pOwner->GetDictionaryList() : nullptr)
        if (L::ITextSource* source = words->CreatePhraseText(claimable ? "CLAIM" : "OK"))
          text->SetTextSource(source);
    } else if (!m_pOk) {
      // The first object that is neither dummy nor text becomes the button; later ones with the
      // same part name are left as they are.
      m_pOk = CreateButton("Button_Ok", object, 0, nullptr);
      m_pOk->SelectSet(1);
    }
  } else if (Is(part, "Screen_Item")) {
    const int id = GetPropertyUIID(object);
    // An id of -1 belongs to no particular restaurant and stays visible.
    if (id != -1 && id != Challenge().GetLocation())
      object->SetVisible(false);
  } else if (Is(part, "Coins")) {
    ShowAmount(object, m_iCoins, claimable && m_iCoins >= 1);
  } else if (Is(part, "Gems")) {
    ShowAmount(object, m_iGems, claimable && m_iGems >= 1);
  }
  // Runs last, so a reward property overrides the visibility chosen by the part name above. An
  // object marked "None" shows after any loss, even when a consolation is paid.
  const char* reward = GetPropertyUIChallengeReward(object);
  if (*reward)
    object->SetVisible((Is(reward, "None") && !m_bWon) || (Is(reward, "Reward") && m_bWon) ||
                       (Is(reward, "Consolation") && !m_bWon && m_bConsolation));
}

void CChallengeRewardDialog::ShowResultLook()
{
  if (auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD()))
    hud->SetButtonActive(false, kHudButtons);
}

void CChallengeRewardDialog::OnShow()
{
  if (!m_pOwner)
    return;
  if (!IsMapScreen(m_pOwner->m_iCurrentAppStateKind))
    ShowResultLook();
  if (SLocationSave* block = Block()) {
    // Saved on showing, so the block already says that a claim is outstanding before the button is
    // touched.
    StateWord(*block) = kRewardPending;
    m_pOwner->SetSaveDirty();
  }
  SendChallenge("rewardPending");
}

void CChallengeRewardDialog::Grant()
{
  auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD());
  if (m_iCoins > 0) {
    m_pOwner->AddCoins(m_iCoins, true, false);
    if (hud) {
      // The step depends on the size of the reward: 15000 coins still count in steps of 170, 15001
      // in steps of 500.
      hud->SetCoinCountDownMaxStep(m_iCoins > kLargeReward ? kLargeCountStep : kCountStep);
      hud->StartCoinCountDown(m_iCoins);
    }
  }
  if (m_iGems > 0) {
    m_pOwner->AddGems(m_iGems, true, false);
    if (hud)
      hud->StartGemCountDown(m_iGems);
  }
  if (m_iCoins <= 0 && m_iGems <= 0)
    return;
  if (hud)
    hud->PlayEarnEffects(m_iCoins > 0, m_iGems > 0);
  m_pOwner->GetSoundLoader()->PlayUISound(Sound_Challenge_Reward_Claimed, 0);
}

bool CChallengeRewardDialog::OnPointerUp(const Vector2& point)
{
  if (!m_pOwner)
    return false;
  CButtonNode* taken = ReleasedButton(point);
  if (!taken || taken != m_pOk)
    return false;
  if (SLocationSave* block = Block())
    StateWord(*block) = m_bWon || !m_bConsolation ? kFinished : kConsoled;
  SendChallenge(m_bWon ? "reward" : m_bConsolation ? "consolation" : "noreward");
  if (m_bWon || m_bConsolation)
    Grant();
  m_pOwner->SetSaveDirty();
  // The block's state word is written before this call, so the manager updates with the claim
  // already recorded there.
  Challenge().UpdateState();
  Challenge().OnRewardClaimed();
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  if (dialogs)
    dialogs->CloseDialog(m_iKind, false);
  // On a map screen closing this dialog is enough; elsewhere the other dialogs are closed too and
  // the display's buttons are switched off again.
  if (IsMapScreen(m_pOwner->m_iCurrentAppStateKind))
    return false;
  if (dialogs)
    dialogs->CloseAllDialogs(true, false);
  ShowResultLook();
  return false;
}

void CChallengeRewardDialog::Clear()
{
  CBaseDialogNode::Clear();
  m_bWon = m_bConsolation = false;
  m_iCoins = m_iGems = -1;
  m_pOk = nullptr;
}

} // namespace Ovenfly
