/*
 * Shows the layout variant that matches one reward and pays that reward out when the claim button
 * is tapped. AddLayoutRootObject reads m_reward as each object arrives, to filter by campaign and
 * type and to fill in the amounts, so SetReward has to come before the build. OnShow starts the
 * effects and closes the code-entry dialog. OnPointerUp drives the payout: currencies, item level,
 * gift note, the message to the wallet server and finally the wiping of the reward in the save
 * record.
 */
#include "Src/Dialogs/Wallet/ovRedeemRewardDialog.h"

#include <string>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Wallet/ovRedeemErrorDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemWords.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

// The display counts an amount up in about 30 frames.
int CountUpStep(int32_t amount) { return amount / 30 + 1; }

// An item's level in its table: the entry that holds the index, else the
// first free one; a full table takes nothing.
template <class Entry, size_t N>
void SetItemLevel(Entry (&table)[N], int32_t index, int32_t level)
{
  // The whole table is searched for the index before a free entry is taken, so an index never gets
  // a second entry. With indices {4, -1, 7}, setting 7 updates the third entry instead of filling
  // the second.
  for (Entry& entry : table)
    if (entry.saveIndex == index) {
      entry.level = level;
      return;
    }
  for (Entry& entry : table)
    if (entry.saveIndex == -1) {
      entry.saveIndex = index;
      entry.level = level;
      return;
    }
}

} // namespace

CRedeemRewardDialog::CRedeemRewardDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::RedeemReward, gameData), CWalletHostHolder(gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

bool CRedeemRewardDialog::BuildFromLayout()
{
  if (!CBaseDialogNode::BuildFromLayout())
    return false;
  // A failed base build returns earlier, so the host's redeem answers are cleared only for a
  // dialog that was built.
  GetWalletHost().ClearRedeemAnswers();
  return true;
}

void CRedeemRewardDialog::AddLayoutRootObject(IObject* object)
{
  // Refused objects are hidden explicitly, because the shared layout would otherwise keep them in
  // whatever state they had. A null object ends here too.
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const std::string typeText = kRewardPrefix + m_reward.type;
  const char* campaign = GetPropertyUIRedeemRewardType(object);
  const char* role = GetPropertyUIRedeemCode(object);
  // An object without a campaign property suits every campaign.
  const bool otherCampaign = *campaign && m_reward.campaign != campaign;
  // The rfind call tests whether the role starts with the prefix. For the type "Gems" a role of
  // "Reward_Coins" is hidden and "Reward_Gems" stays, while roles without the prefix, such as
  // "Button_Ok", are not judged by type.
  const bool otherReward = std::string(role).rfind(kRewardPrefix, 0) == 0 && typeText != role;
  object->SetVisible(!otherCampaign && !otherReward);
  // Objects of another variant stop here, so they can become neither the claim button nor the
  // sound.
  if (!object->IsVisible())
    return;
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_SOUND) {
    m_pSound = object;
    return;
  }
  if (Is(role, "Button_Ok")) {
    // The first matching layout becomes the button. A dummy with the same role only adds a tap
    // zone to it, so it has to come after that layout; one that comes earlier is passed over.
    if (kind == L::OBJECT_LAYOUT2D && !m_pClaim) {
      m_pClaim = new CButton(object->GetName(), object);
      m_pClaim->SetState(Available);
      // The callback does nothing because the payout runs in OnPointerUp, once the button has
      // reported the tap.
      m_pClaim->SetCallback(MakeButtonCallback([] {}));
      m_buttons.PushBack(m_pClaim);
    } else if (kind == L::OBJECT_DUMMY && m_pClaim) {
      m_pClaim->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    }
    return;
  }
  const auto* text = dynamic_cast<const L::CTextObject*>(object);
  if (!text || !*role)
    return;
  // The layout's own text is the format; other rewards keep it as it is.
  const char* format = text->GetText() ? text->GetText() : "";
  // SetPlainText replaces the text with the finished string. For "Coins_Gems" the gems are passed
  // first and the coins second, so the layout's format has to name them in that order.
  if (typeText == "Reward_Coins")
    SetPlainText(object, FormatNumbers(format, {m_reward.coins}).c_str());
  else if (typeText == "Reward_Gems")
    SetPlainText(object, FormatNumbers(format, {m_reward.gems}).c_str());
  else if (typeText == "Reward_Coins_Gems")
    SetPlainText(object, FormatNumbers(format, {m_reward.gems, m_reward.coins}).c_str());
}

void CRedeemRewardDialog::OnShow()
{
  if (m_pClaim)
    m_pClaim->SetVisible(true);
  if (auto* hud = m_pOwner ? dynamic_cast<CHUD*>(m_pOwner->GetHUD()) : nullptr)
    hud->PlayOccasionEffect();
  if (ISoundLoader* sounds = m_pOwner ? m_pOwner->GetSoundLoader() : nullptr)
    if (auto* sound = dynamic_cast<L::CSoundObject*>(m_pSound))
      sounds->PlaySoundObject(sound, nullptr, 0);
  // The dialog where the code was typed is closed only once the reward is on show.
  if (IDialogManager* dialogs = m_pOwner ? m_pOwner->GetDialogManager() : nullptr)
    if (dialogs->IsDialogOpen(EDialogID::RedeemEnterCode))
      dialogs->CloseDialog(EDialogID::RedeemEnterCode, true);
}

void CRedeemRewardDialog::CreditCurrencies()
{
  // The owner is used unchecked here and in the two methods below; OnPointerUp returns before
  // calling them when there is none.
  auto* hud = dynamic_cast<CHUD*>(m_pOwner->GetHUD());
  if (m_reward.coins > 0) {
    m_pOwner->AddCoins(m_reward.coins, true, false);
    if (hud) {
      // The step is set before the count starts. 600 coins give 600 / 30 + 1 = 21 a step, so 29
      // steps; the + 1 keeps the step at 1 for amounts below 30.
      hud->SetCoinCountDownMaxStep(CountUpStep(m_reward.coins));
      hud->StartCoinCountDown(m_reward.coins);
    }
  }
  if (m_reward.gems > 0) {
    m_pOwner->AddGems(m_reward.gems, true, false);
    if (hud) {
      hud->SetGemCountDownMaxStep(CountUpStep(m_reward.gems));
      hud->StartGemCountDown(m_reward.gems);
    }
  }
  if (hud)
    hud->PlayEarnEffects(m_reward.coins > 0, m_reward.gems > 0);
}

bool CRedeemRewardDialog::IsKnownRestaurant(int restaurant) const { return restaurant >= 1 && restaurant <= kLocationCount; }

void CRedeemRewardDialog::UpgradeItem()
{
  const SReward& r = m_reward;
  // The defaults of SReward, -1 and kind 0, mean that no item is part of the reward. Restaurant 0
  // passes this test and is caught, with a log line, by the next one.
  if (r.itemIndex < 0 || r.upgradeLevel < 0 || r.restaurant < 0 || r.itemKind == 0)
    return;
  if (!IsKnownRestaurant(r.restaurant)) {
    Platform::System::LogTagged("RedeemReward", "The reward names restaurant %d, which the game does not have",
                                r.restaurant);
    return;
  }
  SLocationSave* block = m_pOwner->GetLocationSave(r.restaurant);
  if (!block)
    return;
  // The kind picks the table. A kind other than 1, 2 or 3 changes nothing.
  if (r.itemKind == 1)
    SetItemLevel(block->apparatus, r.itemIndex, r.upgradeLevel);
  else if (r.itemKind == 2)
    SetItemLevel(block->ingredients, r.itemIndex, r.upgradeLevel);
  else if (r.itemKind == 3)
    SetItemLevel(block->envTimers, r.itemIndex, r.upgradeLevel);
}

void CRedeemRewardDialog::NoteGift()
{
  const SReward& r = m_reward;
  // Restaurant 1 never enters the ring, although UpgradeItem accepts it.
  if (r.itemIndex < 0 || r.upgradeLevel < 0 || r.restaurant <= 1 || r.itemKind == 0 || !IsKnownRestaurant(r.restaurant))
    return;
  const SLocationSave* block = m_pOwner->GetLocationSave(r.restaurant);
  CIntArrayInfoSaver* saver = m_pOwner->GetInfoSaver();
  if (!block || block->access == 0 || !saver)
    return;
  // A restaurant already in the ring is not entered again, but the error dialog below is still
  // shown for it.
  if (saver->FindGift(r.restaurant) < 0) {
    SInfoValuePair& ring = saver->GiftRingGroup();
    const int32_t last = ring.Get(CIntArrayInfoSaver::kGiftRingCursor);
    // The remainder lies between -4 and 4, so adding 6 gives 2 to 10 and the slot cannot be
    // negative, even for a negative saved cursor.
    const int32_t next = ((last % 5) + 5 + 1) % int32_t(CIntArrayInfoSaver::kGiftRingSlots);
    ring.Set(CIntArrayInfoSaver::kGiftRingFirst + size_t(next), r.restaurant);
    ring.Set(CIntArrayInfoSaver::kGiftRingCursor, next);
  }
  IDialogManager* dialogs = m_pOwner->GetDialogManager();
  // The dialog is told its error and restaurant before the event asks for it to be shown.
  if (auto* error = dynamic_cast<CRedeemErrorDialog*>(dialogs ? dialogs->FindDialog(EDialogID::RedeemError) : nullptr))
    error->SetError(CRedeemErrorDialog::kGiftClaimed, r.restaurant);
  CDialogArg arg;
  arg.m_iDialogId = EDialogID::RedeemError;
  if (Ulmara::CEventDispatcher* dispatcher = m_pOwner->GetDispatcher())
    dispatcher->Send(int(EUserEventType::ShowDialog), &arg);
}

bool CRedeemRewardDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible || !m_pClaim || !m_pClaim->OnPointerUp(point))
    return false;
  // Without an owner the tap is still consumed, but nothing is credited and the dialog is not
  // closed here.
  if (!m_pOwner)
    return true;
  CreditCurrencies();
  UpgradeItem();
  if (ISoundLoader* sounds = m_pOwner->GetSoundLoader())
    sounds->PlayUISound(Sound_Challenge_Reward_Claimed, 0);
  NoteGift();
  CRedeemWords words(m_pOwner);
  // The id is read from the save record, since m_reward has none, and it has to be read before
  // ClearReward sets it back to 0.
  GetWalletHost().SendRedeem("used", std::to_string(words.GetReward().id), 0, true, nullptr);
  words.ClearReward();
  m_pOwner->SetSaveDirty();
  Close(false);
  return true;
}

void CRedeemRewardDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The button belongs to the button list and the sound to the layout, so both pointers are only
  // dropped. m_reward is left as it is.
  m_pClaim = nullptr;
  m_pSound = nullptr;
}

} // namespace Ovenfly
