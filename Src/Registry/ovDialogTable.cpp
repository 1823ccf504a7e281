/*
 * Turns an entry of the dialog table into a live dialog object by switching on its id.
 * CDialogManager is handed MakeDialog as a function pointer when the game's parts are built, so
 * the signature must stay in step with what that constructor takes. Nothing is kept between calls:
 * two calls with the same entry give two separate objects, and no pointer to either stays here.
 * The dialog headers are included because new and the conversion to CBaseDialogNode need complete
 * classes, while the table's own header gets by with forward declarations.
 */
#include "Src/Registry/ovDialogTable.h"

#include "Src/Dialogs/Shop/ovShopDialog.h"
#include "Src/Dialogs/Upgrade/ovUpgradeDialog.h"
#include "Src/Dialogs/Progress/ovAchievementsDialog.h"
#include "Src/Dialogs/Shop/ovCBPromoPopupDialog.h"
#include "Src/Dialogs/Events/ovChallengeRewardDialog.h"
#include "Src/Dialogs/Events/ovChallengeStartDialog.h"
#include "Src/Dialogs/Wallet/ovCloudSignInDialog.h"
#include "Src/Dialogs/Progress/ovComingSoonDialog.h"
#include "Src/Dialogs/Menu/ovConfirmationDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyIntegrityDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyNoInternetDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyRollbackDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencySessionDialog.h"
#include "Src/Dialogs/Wallet/ovCurrencyTimeoutDialog.h"
#include "Src/Dialogs/Shop/ovEnterShopDialog.h"
#include "Src/Dialogs/Interior/ovEnvUpgradeDialog.h"
#include "Src/Dialogs/Menu/ovExitDialog.h"
#include "Src/Dialogs/Menu/ovHelpInfoDialog.h"
#include "Src/Dialogs/Events/ovHolidayDailyBonusDialog.h"
#include "Src/Dialogs/Events/ovHolidayDialog.h"
#include "Src/Dialogs/Menu/ovIDCopiedDialog.h"
#include "Src/Dialogs/Interior/ovInfoFrame.h"
#include "Src/Dialogs/Progress/ovIntroNewLocationDialog.h"
#include "Src/Dialogs/Menu/ovLanguageSelectionDialog.h"
#include "Src/Dialogs/Progress/ovLevelSelectDialog.h"
#include "Src/Dialogs/Progress/ovLevelStartDialog.h"
#include "Src/Dialogs/Progress/ovLevelUpDialog.h"
#include "Src/Dialogs/Progress/ovLocCompleteDialog.h"
#include "Src/Dialogs/LootBox/ovLootBoxDisclosure.h"
#include "Src/Dialogs/LootBox/ovLootBoxIntroDialog.h"
#include "Src/Dialogs/LootBox/ovLootBoxWarning.h"
#include "Src/Dialogs/Shop/ovLootboxPopupDialog.h"
#include "Src/Dialogs/Progress/ovLoseScreenDialog.h"
#include "Src/Dialogs/Menu/ovMainMenuDialog.h"
#include "Src/Dialogs/Shop/ovMerchandiseDialog.h"
#include "Src/Dialogs/Menu/ovNoInternetDialog.h"
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"
#include "Src/Dialogs/Shop/ovOffersDialog.h"
#include "Src/Dialogs/Menu/ovOptionsDialog.h"
#include "Src/Dialogs/Menu/ovPauseDialog.h"
#include "Src/Dialogs/Menu/ovPrivacyPolicyDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemEnterCodeDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemErrorDialog.h"
#include "Src/Dialogs/Wallet/ovRedeemRewardDialog.h"
#include "Src/Dialogs/Menu/ovResetConfirmDialog.h"
#include "Src/Dialogs/Progress/ovRestaurantInfoDialog.h"
#include "Src/Dialogs/Wallet/ovServerGiftsDialog.h"
#include "Src/Dialogs/LootBox/ovSlotMachineDialog.h"
#include "Src/Dialogs/Shop/ovSpecialOfferLocationDialog.h"
#include "Src/Dialogs/Shop/ovSpecialOfferMachineDialog.h"
#include "Src/Dialogs/Menu/ovSupportDialog.h"
#include "Src/Dialogs/Progress/ovTaskListDialog.h"
#include "Src/Dialogs/Progress/ovTaskListHelp.h"
#include "Src/Dialogs/Progress/ovUnlockLocDialog.h"
#include "Src/Dialogs/Progress/ovUnlockRestSelDialog.h"
#include "Src/Dialogs/Menu/ovUpdateGameVersionDialog.h"
#include "Src/Dialogs/Menu/ovUpdateRequiredDialog.h"
#include "Src/Dialogs/Menu/ovWelcomeDialog.h"
#include "Src/Dialogs/Progress/ovWinScreenDialog.h"

namespace Ovenfly::Registry {

// Only the id chooses the class; nodeName is read just for the plain offer pop-ups. A new dialog
// with a class of its own needs its header above and a case here, or it ends in the default branch
// and is treated as a plain one.
CBaseDialogNode* MakeDialog(const SDialogInfo& info, CGameData* gameData)
{
  // The default label keeps compilers from warning, under the usual switch check, about an id with
  // no case, so a forgotten entry shows up only at run time, as a null result.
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
  // Ids and class names do not follow one pattern: KitchenUpgrades makes CUpgradeDialog, while
  // EnvironmentUpgrade above makes CEnvUpgradeDialog. Search by id, not by class name, to find
  // what an entry opens.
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
  // The shop dialog lives in the nested namespace Ovenfly::Shop; the short qualifier works because
  // this function is itself inside Ovenfly.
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
  // COffersDialog here and COfferPopupDialog at the end of the switch are different classes: this
  // one takes only the game data, the other also the entry's node name and id.
  case EDialogID::SpecialOffers:
    return new COffersDialog(gameData);
  case EDialogID::SpecialOfferLocation:
    return new CSpecialOfferLocationDialog(gameData);
  case EDialogID::SpecialOfferMachine:
    return new CSpecialOfferMachineDialog(gameData);
  // This pop-up and the promo one after it take only the game data, so unlike the plain offer
  // pop-ups they are not told which entry they were made for.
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
  // CCurrencyCheaterRollback has no header of its own name in the include list; its declaration
  // comes in through another header there, so an include that looks unneeded may still be in use.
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
    // One class serves all seven ids, so it is told which one it stands for: for GemsBigPopup it
    // gets that entry's nodeName together with GemsBigPopup as the id. A further plain offer needs
    // only another case label here.
    return new COfferPopupDialog(info.nodeName, info.id, gameData);
  default:
    // Null is a normal answer and not a failure, so a caller has to test the result before using
    // it as a dialog.
    return nullptr;
  }
}

} // namespace Ovenfly::Registry
