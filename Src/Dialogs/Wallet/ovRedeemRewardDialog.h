#pragma once
#include <cstdint>
#include <string>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;

// Presents the reward a promo code won and credits it when claimed: coins
// and gems count up on the display, an item gets its level in its
// restaurant, the wallet server hears the reward was used and the save
// record forgets it.
class CRedeemRewardDialog : public CBaseDialogNode, public CWalletHostHolder {
public:
  static constexpr const char* kLayoutName = "RedeemReward";
  static constexpr const char* kRewardPrefix = "Reward_";

  struct SReward {
    std::string type;     // the reward type's name
    std::string campaign; // the campaign's name
    int32_t coins = 0;
    int32_t gems = 0;
    int32_t restaurant = -1;
    int32_t upgradeLevel = -1;
    int32_t itemKind = 0; // 1 appliance, 2 ingredient, 3 interior item
    int32_t itemIndex = -1;
  };

  explicit CRedeemRewardDialog(CGameData* gameData);

  void SetReward(const SReward& reward) { m_reward = reward; }
  const SReward& GetReward() const { return m_reward; }

  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void Clear() override;

  CButton* GetClaimButton() const { return m_pClaim; }

private:
  void CreditCurrencies();
  // Outside the restaurants the game has nothing is written.
  bool IsKnownRestaurant(int restaurant) const;
  void UpgradeItem();
  // A reward for a restaurant not open yet enters the gift ring once and is
  // named by the error dialog.
  void NoteGift();

  CButton* m_pClaim = nullptr;  // owned by the button list
  IObject* m_pSound = nullptr;  // the layout's
  SReward m_reward;
};

} // namespace Ovenfly
