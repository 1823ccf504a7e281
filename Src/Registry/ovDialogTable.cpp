#include "Src/Registry/ovDialogTable.h"

#include "Src/Dialogs/Shop/ovShopDialog.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/ovAchievementsDialog.h"
#include "Src/Dialogs/ovCBPromoPopupDialog.h"
#include "Src/Dialogs/ovChallengeRewardDialog.h"
#include "Src/Dialogs/ovChallengeStartDialog.h"
#include "Src/Dialogs/ovCloudSignInDialog.h"
#include "Src/Dialogs/ovComingSoonDialog.h"
#include "Src/Dialogs/ovConfirmationDialog.h"
#include "Src/Dialogs/ovCurrencyIntegrityDialog.h"
#include "Src/Dialogs/ovCurrencyNoInternetDialog.h"
#include "Src/Dialogs/ovCurrencyRollbackDialog.h"
#include "Src/Dialogs/ovCurrencySessionDialog.h"
#include "Src/Dialogs/ovCurrencyTimeoutDialog.h"
#include "Src/Dialogs/ovEnterShopDialog.h"
#include "Src/Dialogs/ovEnvUpgradeDialog.h"
#include "Src/Dialogs/ovExitDialog.h"
#include "Src/Dialogs/ovHelpInfoDialog.h"
#include "Src/Dialogs/ovHolidayDailyBonusDialog.h"
#include "Src/Dialogs/ovHolidayDialog.h"
#include "Src/Dialogs/ovIDCopiedDialog.h"
#include "Src/Dialogs/ovInfoFrame.h"
#include "Src/Dialogs/ovIntroNewLocationDialog.h"
#include "Src/Dialogs/ovLanguageSelectionDialog.h"
#include "Src/Dialogs/ovLevelSelectDialog.h"
#include "Src/Dialogs/ovLevelStartDialog.h"
#include "Src/Dialogs/ovLevelUpDialog.h"
#include "Src/Dialogs/ovLocCompleteDialog.h"
#include "Src/Dialogs/ovLootBoxDisclosure.h"
#include "Src/Dialogs/ovLootBoxIntroDialog.h"
#include "Src/Dialogs/ovLootBoxWarning.h"
#include "Src/Dialogs/ovLootboxPopupDialog.h"
#include "Src/Dialogs/ovLoseScreenDialog.h"
#include "Src/Dialogs/ovMainMenuDialog.h"
#include "Src/Dialogs/ovMerchandiseDialog.h"
#include "Src/Dialogs/ovNoInternetDialog.h"
#include "Src/Dialogs/ovOfferPopupDelegate.h"
#include "Src/Dialogs/ovOffersDialog.h"
#include "Src/Dialogs/ovOptionsDialog.h"
#include "Src/Dialogs/ovPauseDialog.h"
#include "Src/Dialogs/ovPrivacyPolicyDialog.h"
#include "Src/Dialogs/ovRedeemEnterCodeDialog.h"
#include "Src/Dialogs/ovRedeemErrorDialog.h"
#include "Src/Dialogs/ovRedeemRewardDialog.h"
#include "Src/Dialogs/ovResetConfirmDialog.h"
#include "Src/Dialogs/ovRestaurantInfoDialog.h"
#include "Src/Dialogs/ovServerGiftsDialog.h"
#include "Src/Dialogs/ovSlotMachineDialog.h"
#include "Src/Dialogs/ovSpecialOfferLocationDialog.h"
#include "Src/Dialogs/ovSpecialOfferMachineDialog.h"
#include "Src/Dialogs/ovSupportDialog.h"
#include "Src/Dialogs/ovTaskListDialog.h"
#include "Src/Dialogs/ovTaskListHelp.h"
#include "Src/Dialogs/ovUnlockLocDialog.h"
#include "Src/Dialogs/ovUnlockRestSelDialog.h"
#include "Src/Dialogs/ovUpdateGameVersionDialog.h"
#include "Src/Dialogs/ovUpdateRequiredDialog.h"
#include "Src/Dialogs/ovWelcomeDialog.h"
#include "Src/Dialogs/ovWinScreenDialog.h"

namespace Ovenfly::Registry {

CBaseDialogNode* MakeDialog(const SDialogInfo& info, CGameData* gameData)
{
  switch (info.id) {
  case EDialogID::InfoFrame:
    return new CInfoFrame(gameData);
  case EDialogID::EnvironmentUpgrade:
    return new CEnvUpgradeDialog(gameData);
  case EDialogID::RestaurantInfo:
    return new CRestaurantInfoDialog(gameData);
  case EDialogID::SlotMachine:
    return new CSlotMachineDialog(gameData);
  case EDialogID::LevelStart:
    return new CLevelStartDialog(gameData);
  case EDialogID::LevelSelect:
    return new CLevelSelectDialog(gameData);
  case EDialogID::Achievements:
    return new CAchievementsDialog(gameData);
  case EDialogID::TaskList:
    return new CTaskListDialog(gameData);
  case EDialogID::TaskListHelp:
    return new CTaskListHelp(gameData);
  case EDialogID::HelpInfo:
    return new CHelpInfoDialog(gameData);
  case EDialogID::NoInternet:
    return new CNoInternetDialog(gameData);
  case EDialogID::KitchenUpgrades:
    return new CUpgradeDialog(gameData);
  case EDialogID::Win:
    return new CWinScreenDialog(gameData);
  case EDialogID::Lose:
    return new CLoseScreenDialog(gameData);
  case EDialogID::Menu:
    return new CMainMenuDialog(gameData);
  case EDialogID::Pause:
    return new CPauseDialog(gameData);
  case EDialogID::ConfirmationDialog:
    return new CConfirmationDialog(gameData);
  case EDialogID::Exit:
    return new CExitDialog(gameData);
  case EDialogID::UnlockLocation:
    return new CUnlockLocDialog(gameData);
  case EDialogID::UnlockRestaurantSelection:
    return new CUnlockRestSelDialog(gameData);
  case EDialogID::ComingSoon:
    return new CComingSoonDialog(gameData);
  case EDialogID::NewLocationIntro:
    return new CIntroNewLocationDialog(gameData);
  case EDialogID::LevelUpXp:
    return new CLevelUpDialog(gameData);
  case EDialogID::LocationCompleted:
    return new CLocCompleteDialog(gameData);
  case EDialogID::Options:
    return new COptionsDialog(gameData);
  case EDialogID::LanguageSelection:
    return new CLanguageSelectionDialog(gameData);
  case EDialogID::ResetConfig:
    return new CResetConfirmDialog(gameData);
  case EDialogID::Support:
    return new CSupportDialog(gameData);
  case EDialogID::IDCopied:
    return new CIDCopiedDialog(gameData);
  case EDialogID::Shop:
    return new Shop::CShopDialog(gameData);
  case EDialogID::EnterShop:
    return new CEnterShopDialog(gameData);
  case EDialogID::Merchandise:
    return new CMerchandiseDialog(gameData);
  case EDialogID::Welcome:
    return new CWelcomeDialog(gameData);
  case EDialogID::HolidayDailyBonus:
    return new CHolidayDailyBonusDialog(gameData);
  case EDialogID::HolidayDialog:
    return new CHolidayDialog(gameData);
  case EDialogID::ChallengeStart:
    return new CChallengeStartDialog(gameData);
  case EDialogID::ChallengeReward:
    return new CChallengeRewardDialog(gameData);
  case EDialogID::PrivacyPolicy:
    return new CPrivacyPolicyDialog(gameData);
  case EDialogID::Updates:
    return new CUpdateGameVersionDialog(gameData);
  case EDialogID::UpdateRequired:
    return new CUpdateRequiredDialog(gameData);
  case EDialogID::LootBoxDisclosure:
    return new CLootBoxDisclosure(gameData);
  case EDialogID::LootBoxWarning:
    return new CLootBoxWarning(gameData);
  case EDialogID::LootBoxIntro:
    return new CLootBoxIntroDialog(gameData);
  case EDialogID::SpecialOffers:
    return new COffersDialog(gameData);
  case EDialogID::SpecialOfferLocation:
    return new CSpecialOfferLocationDialog(gameData);
  case EDialogID::SpecialOfferMachine:
    return new CSpecialOfferMachineDialog(gameData);
  case EDialogID::MysteryBoxPopup:
    return new CLootboxPopupDialog(gameData);
  case EDialogID::CloudbistroPopup:
    return new CCBPromoPopupDialog(gameData);
  case EDialogID::CurrencyNoInternet:
    return new CCurrencyNoInternetDialog(gameData);
  case EDialogID::CurrencyTimeout:
    return new CCurrencyTimeoutDialog(gameData);
  case EDialogID::CurrencyRollback:
    return new CCurrencyRollbackDialog(gameData);
  case EDialogID::CurrencyCheaterRollback:
    return new CCurrencyCheaterRollback(gameData);
  case EDialogID::IntegrityError:
    return new CCurrencyIntegrityDialog(gameData);
  case EDialogID::SessionInProgress:
    return new CCurrencySessionDialog(gameData);
  case EDialogID::ServerGifts:
    return new CServerGiftsDialog(gameData);
  case EDialogID::CloudSignIn:
    return new CCloudSignInDialog(gameData);
  case EDialogID::RedeemEnterCode:
    return new CRedeemEnterCodeDialog(gameData);
  case EDialogID::RedeemReward:
    return new CRedeemRewardDialog(gameData);
  case EDialogID::RedeemError:
    return new CRedeemErrorDialog(gameData);
  // The plain offer pop-ups; the mystery box and the promo pop-ups have
  // classes of their own.
  case EDialogID::ChefsDealPopup:
  case EDialogID::CoinsBigPopup:
  case EDialogID::CoinsSmallPopup:
  case EDialogID::GemsBigPopup:
  case EDialogID::GemsSmallPopup:
  case EDialogID::BeginnersPackPopup:
  case EDialogID::StarterPackPopup:
    return new COfferPopupDialog(info.nodeName, info.id, gameData);
  default:
    return nullptr;
  }
}

} // namespace Ovenfly::Registry
