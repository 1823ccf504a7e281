/*
 * Adapts the game data's challenge manager to the small interface the challenge dialogs use. Each
 * call looks the manager up afresh, so the adapter holds no challenge state and follows a manager
 * that appears, changes or goes away while a dialog exists. Queries fall back to 0, false or empty
 * amounts without a manager, and commands then do nothing.
 */
#include "Src/Dialogs/Events/ovChallengeDialogHost.h"

#include "Src/Game/ovGameData.h"
#include "Src/Managers/ovChallengeManager.h"

namespace Ovenfly {

namespace {

class CManagerChallengeHost : public IChallengeDialogHost {
public:
  explicit CManagerChallengeHost(CGameData* gameData) : m_pGameData(gameData) {}

  int GetLocation() const override { return Base() ? Base()->GetCurrentLocation() : 0; }
  // Without a manager both times are 0, so a dialog that subtracts them gets no time left.
  int64_t GetEndTime() const override { return Base() ? Base()->GetEndTime() : 0; }
  int64_t GetCurrentTime() const override { return Base() ? Base()->GetCurrentTime() : 0; }
  bool IsRunning() const override { return Base() && Base()->IsPeriodActive(); }
  SChallengeAmounts GetPrice() const override { return Amounts(&Config::priceCoins, &Config::priceGems); }
  SChallengeAmounts GetReward() const override { return Amounts(&Config::rewardCoins, &Config::rewardGems); }
  SChallengeAmounts GetConsolation() const override
  {
    return Amounts(&Config::consolationCoins, &Config::consolationGems);
  }
  int GetFirstLevelIndex() const override { return Manager() ? Manager()->GetConfig().normalLevels : 0; }
  int GetLevelCount() const override { return Base() ? Base()->GetLevelCount() : 0; }
  bool IsConsolationDue() const override { return Manager() && Manager()->HasNoConsolationResult(); }
  void UpdateState() override
  {
    if (Base())
      Base()->UpdateState();
  }
  void OnRewardClaimed() override
  {
    if (Manager())
      Manager()->SetRewardClaimed(true);
  }
  // Joining has no mark of its own: paying and entering the restaurant are
  // what the manager acts on.
  void SetJoining(bool) override {}
  void ShowInRestaurantInfo() override
  {
    if (Base())
      Base()->SetShowChallenge(true);
  }
  // The paid challenge's restaurant opens in challenge mode from the map.
  void SetEntered() override
  {
    if (Manager())
      Manager()->SetLevelStartPending();
  }
  void OnEndedWhileOpen() override
  {
    if (Base())
      Base()->MarkEndedWhileShown();
  }

private:
  using Config = CChallengeManager::SConfig;

  IChallengeManager* Base() const { return m_pGameData ? m_pGameData->GetChallengeManager() : nullptr; }
  // The price, reward, level offset and claim marks need the concrete manager type. The cast gives
  // null for another IChallengeManager, and then those calls use their fallbacks while the ones
  // through Base() still work.
  CChallengeManager* Manager() const { return dynamic_cast<CChallengeManager*>(Base()); }
  // The member pointers pick which coin and gem fields of the config to read, so price, reward and
  // consolation share one null check.
  SChallengeAmounts Amounts(int Config::*coins, int Config::*gems) const
  {
    const CChallengeManager* manager = Manager();
    return manager ? SChallengeAmounts{manager->GetConfig().*coins, manager->GetConfig().*gems} : SChallengeAmounts{};
  }

  CGameData* m_pGameData; // not owned
};

} // namespace

std::unique_ptr<IChallengeDialogHost> MakeChallengeDialogHost(CGameData* gameData)
{
  return std::make_unique<CManagerChallengeHost>(gameData);
}

} // namespace Ovenfly
