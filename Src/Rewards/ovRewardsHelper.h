#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Currency/Json/Parser.h"
#include "Src/Currency/ovRequest.h"
#include "Src/Rewards/ovReward.h"
#include "Src/Rewards/ovRewardsTools.h"

namespace Ovenfly {

class CGameData;

// What the rewards ask of the wallet client.
class ILootboxWallet {
public:
  virtual ~ILootboxWallet() = default;
  virtual bool IsWalletEnabled() const = 0;
  virtual void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>& locations,
                           int32_t attempts, Currency::RequestDelegate* delegate) = 0;
  // The box a "get" answer named, its rewards and id, forgotten once taken.
  virtual void TakeLootboxAnswer(std::string& rewards, std::string& id)
  {
    rewards.clear();
    id.clear();
  }
  // A "lootbox" command waits in the request queue.
  virtual bool IsLootboxQueued() { return false; }
};

// The game's currency manager, looked up at each call.
class CCurrencyLootboxWallet : public ILootboxWallet {
public:
  explicit CCurrencyLootboxWallet(CGameData* gameData) : m_pGameData(gameData) {}
  bool IsWalletEnabled() const override;
  void SendLootbox(const std::string& type, const std::string& id, const std::vector<int32_t>& locations,
                   int32_t attempts, Currency::RequestDelegate* delegate) override;
  void TakeLootboxAnswer(std::string& rewards, std::string& id) override;
  bool IsLootboxQueued() override;

private:
  CGameData* m_pGameData;
};

// What the rewards tell the loot-box dialog about the consume answer.
class ILootBoxDialog {
public:
  virtual ~ILootBoxDialog() = default;
  virtual void ClearWalletBusy() {}
  // With the wallet disabled, after a failed consume: a dialog that waits
  // with its pie showing stops waiting and shows its error.
  virtual void GiveUpWaiting() {}
};

// The rewards of one loot box: read from the wallet's answer, resolved,
// shown as cards, applied to the record and the running game, and consumed
// on the wallet server.
class CRewardsHelper {
public:
  static constexpr int kRewardSlots = 3;

  CRewardsHelper(CGameData* gameData, ILootboxWallet* wallet, ILootBoxDialog* dialog);
  ~CRewardsHelper();
  CRewardsHelper(const CRewardsHelper&) = delete;
  CRewardsHelper& operator=(const CRewardsHelper&) = delete;

  void SetBoxId(const std::string& id) { m_sBoxId = id; }
  // False for an empty or unreadable text.
  bool ParseRewards(const std::string& json);
  // Once per dialog build: each child with a "LootBoxRewardType" goes to its
  // tool; the cupcake tools take the objects of the child's nested layout.
  void SortLayoutObjects(Ulmara::Layout::IObject* container);
  void Resolve(bool local);
  // After resolving: every reward but gems has its card's pictures requested.
  void LoadCardResources();
  // Every tool gives back the card pictures it requested.
  void ReleaseResources();
  // Fills the cards and the gem total.
  void ShowRewards();
  // Applies every reward, then tells the wallet server. A box consumed
  // before is only told again.
  void Consume();
  // Before another box: the slots empty, the tools forget the last box's
  // choices but keep their pictures and what was given.
  void Reset();
  // When the dialog's layout goes: every picture is forgotten.
  void ResetTools();

  // A box whose rewards were applied already, kept across runs.
  static bool IsBoxConsumed(const std::string& id);

  bool IsWalletEnabled() const { return m_pWallet && m_pWallet->IsWalletEnabled(); }
  CRewardsTools& GetTool(int type) { return *m_tools[size_t(type)]; }
  const SReward& GetReward(int slot) const { return m_rewards[size_t(slot)]; }
  int GetRewardCount() const { return m_iRewardCount; }
  const std::string& GetBoxId() const { return m_sBoxId; }
  int GetGemTotal() const { return m_iGemTotal; }
  const std::vector<SRewardCard>& GetCards() const { return m_cards; }
  bool IsParsed() const { return m_bParsed; }
  bool IsSorted() const { return m_bSorted; }
  bool IsConsuming() const { return m_bConsuming; }

  // The reward answer as a stream of JSON events.
  class CJsonParser : public json::Parser::RootDelegate {
  public:
    explicit CJsonParser(CRewardsHelper& helper) : m_helper(helper) {}
    void Key(const std::string& key) override;
    void Null() override {}
    void Boolean(bool) override {}
    void Number(double value) override;
    void String(const std::string& value) override;
    Delegate* BeginChild() override;
    void EndChild(Delegate*) override;
    void Error(int, int, int) override { m_bFailed = true; }
    void Token(const char*, size_t) override {}
    void Done() override;
    // A whole answer was read without an error.
    bool Succeeded() const { return m_bDone && !m_bFailed; }

  private:
    bool HasReward(const char* what);
    void Commit();

    CRewardsHelper& m_helper;
    std::string m_key;
    std::unique_ptr<SReward> m_pReward;
    int m_iDepth = 0;
    int m_iRewardDepth = 0;
    bool m_bFailed = false;
    bool m_bDone = false;
  };

  // Hears the consume answer for the helper while it lives; the queue keeps
  // its pointer, so it stays for the run.
  struct SLootboxConsumeRequestDelegate : Currency::RequestDelegate {
    void OnSuccess(Currency::Request* request) override;
    void OnFailure(Currency::Request* request, bool willRetry) override;
    void OnCancelled(Currency::Request* request, int reason) override;
    std::weak_ptr<CRewardsHelper*> helper;
  };

private:
  void AddReward(const SReward& reward);
  void OnConsumeAnswered(bool success);
  static SLootboxConsumeRequestDelegate& ConsumeDelegate();
  static void StoreConsumedBox(const std::string& id);

  CGameData* m_pGameData;
  ILootboxWallet* m_pWallet;
  ILootBoxDialog* m_pDialog;
  std::array<std::unique_ptr<CRewardsTools>, kRewardTypeCount> m_tools;
  std::array<SReward, kRewardSlots> m_rewards;
  std::vector<SRewardCard> m_cards;
  int m_iRewardCount = 0;
  std::string m_sBoxId;
  int m_iGemTotal = 0;
  bool m_bParsed = false;
  bool m_bSorted = false;
  bool m_bConsuming = false;
  std::shared_ptr<CRewardsHelper*> m_pAnchor;
};

} // namespace Ovenfly
