#pragma once
#include <cstdint>
#include <string>

namespace Ovenfly {

class CGameData;
struct SInfoValuePair;

// The promo-code words of the save record: the code the wallet server
// announced and the reward won with a code until it is claimed. Every write
// marks the game data for saving.
class CRedeemWords {
public:
  static constexpr int kMaxCodeLength = 20;
  // Bit of the server-flag word: promo codes are enabled.
  static constexpr int32_t kEnableRedeem = 2;

  struct SReward {
    int32_t coins = 0;
    int32_t gems = 0;
    int32_t campaign = 0;
    int32_t type = 0;
    int32_t restaurant = -1;
    int32_t upgradeLevel = -1;
    int32_t itemKind = 0;
    int32_t itemIndex = -1;
    int32_t id = 0;
  };

  explicit CRedeemWords(CGameData* gameData);

  bool IsBound() const { return m_pReward && m_pCode && m_pFlags; }

  SReward GetReward() const;
  void SetReward(const SReward& reward);
  void ClearReward() { SetReward(SReward{}); }
  bool HasUnclaimedReward() const;

  // 0 none, 1 common, 2 partner.
  int32_t GetCampaign() const;
  int32_t GetCodeEnd() const;
  // Up to the first zero byte or 20 characters.
  std::string GetCode() const;
  void SetAnnouncedCode(int32_t campaign, int32_t end, const std::string& code);
  void ClearAnnouncedCode() { SetAnnouncedCode(0, 0, ""); }
  void ClearCodeWords();
  bool IsRedeemEnabled() const;

  // Reward types by index (0 unknown) and campaigns by number (2 the
  // partner's, 1 any other).
  static int RewardTypeIndex(const std::string& name);
  static const char* RewardTypeName(int index);
  static int CampaignNumber(const std::string& name) { return name == kPartnerCampaign ? 2 : 1; }
  static const char* CampaignName(int number) { return number == 2 ? kPartnerCampaign : "Common"; }
  static constexpr const char* kPartnerCampaign = "Sodaglow";

private:
  SInfoValuePair* m_pReward = nullptr; // the saver's
  SInfoValuePair* m_pCode = nullptr;
  SInfoValuePair* m_pFlags = nullptr;
};

} // namespace Ovenfly
