/*
 * Turns a gems reward into a single card showing its amount, and adds that same change to the
 * player's gems when applied.
 */
#include "Src/Rewards/ovGemsRewardsTools.h"

#include "Src/Game/ovGameData.h"

namespace Ovenfly {

void CGemsRewardsTools::BuildCard(const SReward& reward, std::vector<SRewardCard>& cards)
{
  SRewardCard card = MakeCard(reward, "_diamonds");
  card.amount = std::to_string(reward.change);
  cards.push_back(std::move(card));
}

void CGemsRewardsTools::ApplyItem(const SReward& reward) { m_pGameData->AddGems(reward.change, true, false); }

} // namespace Ovenfly
