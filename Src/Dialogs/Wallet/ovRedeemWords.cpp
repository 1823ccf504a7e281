/*
 * Reads and writes the promo-code words directly in three groups of the saver and keeps no copy of
 * them. The constructor binds all three groups or none; unbound, the getters return defaults and
 * the setters do nothing. A reward takes nine words in a fixed order, and a code is packed four
 * characters to a word. The groups belong to the saver, so an instance must not outlive it.
 */
#include "Src/Dialogs/Wallet/ovRedeemWords.h"

#include "Src/Game/ovGameData.h"
#include "Src/Save/ovInfoSaver.h"

namespace Ovenfly {

namespace {

// Group 3: coins, gems, campaign, type, then restaurant, upgrade level, item
// kind, item index and the reward id.
constexpr int kRewardGroup = 3;
// Group 4: the campaign, its end and the five code words.
constexpr int kCodeGroup = 4;
constexpr size_t kCampaign = 0, kEnd = 1, kFirstCodeWord = 2, kCodeWords = 5;

// The position in this table is the number that RewardTypeIndex hands out and RewardTypeName takes
// back, 3 for "Coins_Gems". Inserting or reordering entries would change the meaning of numbers
// already stored.
constexpr const char* kRewardTypes[] = {"",
                                        "Coins",
                                        "Gems",
                                        "Coins_Gems",
                                        "Loc01_ColaDispenser",
                                        "Loc01_Cola",
                                        "Loc03_ColaDispenser",
                                        "Loc03_Cola",
                                        "Loc11_ColaDispenser",
                                        "Loc11_Cola"};

} // namespace

CRedeemWords::CRedeemWords(CGameData* gameData)
{
  CIntArrayInfoSaver* saver = gameData && gameData->GetSaveData() ? gameData->GetInfoSaver() : nullptr;
  if (!saver)
    return;
  m_pReward = &saver->Group(kRewardGroup);
  m_pCode = &saver->Group(kCodeGroup);
  m_pFlags = &saver->FlagWordGroup();
}

CRedeemWords::SReward CRedeemWords::GetReward() const
{
  SReward reward;
  if (!m_pReward)
    return reward;
  // The place in this list is the word's index in the group, from 0 for the coins to 8 for the id.
  // SetReward has to keep the same order.
  int32_t* fields[] = {&reward.coins,        &reward.gems,     &reward.campaign,  &reward.type, &reward.restaurant,
                       &reward.upgradeLevel, &reward.itemKind, &reward.itemIndex, &reward.id};
  for (size_t i = 0; i < std::size(fields); ++i)
    *fields[i] = m_pReward->Get(i);
  return reward;
}

void CRedeemWords::SetReward(const SReward& reward)
{
  if (!m_pReward)
    return;
  const int32_t fields[] = {reward.coins,        reward.gems,     reward.campaign,  reward.type, reward.restaurant,
                            reward.upgradeLevel, reward.itemKind, reward.itemIndex, reward.id};
  for (size_t i = 0; i < std::size(fields); ++i)
    m_pReward->Set(i, fields[i]);
}

bool CRedeemWords::HasUnclaimedReward() const
{
  // An item counts only with a restaurant above 0 and a level or kind above 0. The cleared reward,
  // with no currency and restaurant -1, therefore reads as nothing to claim.
  const SReward reward = GetReward();
  return reward.coins > 0 || reward.gems > 0 ||
         (reward.restaurant > 0 && (reward.upgradeLevel > 0 || reward.itemKind > 0));
}

int32_t CRedeemWords::GetCampaign() const { return m_pCode ? m_pCode->Get(kCampaign) : 0; }

int32_t CRedeemWords::GetCodeEnd() const { return m_pCode ? m_pCode->Get(kEnd) : 0; }

std::string CRedeemWords::GetCode() const
{
  std::string code;
  for (size_t word = 0; m_pCode && word < kCodeWords; ++word)
    for (int shift = 24; shift >= 0; shift -= 8) {
      // The highest byte holds the first character: 0x41424300 yields "ABC" and then stops at the
      // zero byte. The unsigned cast keeps a word with its top bit set from shifting in ones.
      const char byte = char(uint32_t(m_pCode->Get(kFirstCodeWord + word)) >> shift);
      if (byte == 0)
        return code;
      code += byte;
    }
  return code;
}

void CRedeemWords::SetAnnouncedCode(int32_t campaign, int32_t end, const std::string& code)
{
  if (!m_pCode)
    return;
  m_pCode->Set(kCampaign, campaign);
  m_pCode->Set(kEnd, end);
  // All five words are written, so a shorter code leaves nothing of a longer one behind. "AB12C"
  // is stored as 0x41423132, 0x43000000 and three zeros; characters after the twentieth are
  // dropped.
  for (size_t word = 0; word < kCodeWords; ++word) {
    uint32_t packed = 0;
    for (size_t byte = 0; byte < 4; ++byte) {
      const size_t at = word * 4 + byte;
      // Without the uint8_t cast a negative char would be sign-extended and set the bits of its
      // neighbours in the word.
      const uint32_t value = at < code.size() ? uint8_t(code[at]) : 0;
      packed |= value << (24 - 8 * byte);
    }
    m_pCode->Set(kFirstCodeWord + word, int32_t(packed));
  }
}

void CRedeemWords::ClearCodeWords()
{
  // The campaign and its end stay, unlike in ClearAnnouncedCode.
  for (size_t word = 0; m_pCode && word < kCodeWords; ++word)
    m_pCode->Set(kFirstCodeWord + word, 0);
}

int CRedeemWords::RewardTypeIndex(const std::string& name)
{
  // The search begins after entry 0, the number kept for unknown names.
  for (size_t i = 1; i < std::size(kRewardTypes); ++i)
    if (name == kRewardTypes[i])
      return int(i);
  return 0;
}

const char* CRedeemWords::RewardTypeName(int index)
{
  // Only 1 to 9 name a reward. The sign is tested before the cast to size_t, so a negative index
  // never reaches the table.
  return index > 0 && size_t(index) < std::size(kRewardTypes) ? kRewardTypes[index] : "";
}

bool CRedeemWords::IsRedeemEnabled() const
{
  // Without a bound save record promo codes count as disabled.
  return m_pFlags && (m_pFlags->Get(CIntArrayInfoSaver::kFlagWordIndex) & kEnableRedeem) != 0;
}

} // namespace Ovenfly
