// The game's enumerations as tables of the scripts' `system` table. The
// names are what the tutorial scripts spell, so they stay as they are.
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Script/ulScriptModule.h"

#include <cstring>
#include <vector>

namespace Ovenfly {
namespace {

// A name's value comes from its position, so inserting, removing or moving one renumbers those
// behind it, and scripts would then react to other events. "ShowDialog" is the 18th name and gets
// 9 + 17 = 26.
constexpr const char* kUserEventTypes[] = {
    "Requested", "RequestCompleted", "ApparatusBroke", "Combined", "Cooked", "Burned", "Placed", "DragStarted",
    "ItemReturned", "ContinueGame", "GoBack", "RestartCompletedLevel", "RestartIncompletedLevel", "ResumeGame",
    "CloseDialog", "AppStateLoaded", "ShowAppState", "ShowDialog", "UnlockLocation", "ExitLevel", "NewLevelReached",
    "EarnedLevelCoins", "BuyMore", "StartHighestLevel", "CombinedIngredient", "OverwriteTasksSaveData",
    "TaskCompleted", "DeleteSaves", "Upgrade", "EnvStartUpgrade", "EnvEndUpgrade", "EnvFinishNow", "QuitGame",
    "UpgradeIngredient", "PreUpgradeIngredient", "NewApparatusUnlocked", "PreNewApparatusUnlocked",
    "ApparatusUpgraded", "PreApparatusUpgraded", "EnvPreEndUpgrade", "CustomerCame", "CustomerQuit",
    "AchievementCompleted", "CustomerEntered", "CustomerExited", "CoinsTakenFromCustomer", "CustomerStartExit",
    "Repair", "CustomerStartEnter", "LevelTargetsSet", "EarnedXP", "LocIncomeClaimed", "EarnedGems", "TaskClaimed",
    "StartLevel", "ResolutionChanged", "ExitGame", "AchievementClaimed", "LostCoins", "LostXP",
    "CoinsAddedToBalance", "CoinsRemovedFromBalance", "UnlockSpecialLocation", "ShowNotification",
    "CoinsTakenFromSelectionZone", "FB_LogIn", "RateGame", "FB_Post", "TapjoyShowActions", "FB_Like", "FB_LogedIn",
    "FB_Page_Liked", "VideoShown", "TwitterFollowed", "RefreshPrices", "TutorialBoxClose", "ApparatusTurnedOn",
    "ItemRecycled", "FullTableCoins", "CallRepairman", "DialogLoaded", "ShowVideo", "InviteFacebook",
    "FollowTwitter", "GetFreeOffers", "RequestsSent", "AppRated", "SelectedUpgradeRow", "EnvUpgradeStarted",
    "GotInviteePoints", "GotIntiverPoints", "GotServerPoints", "OfferOpened", "OfferTimeEnded", "ICloudSaveLoaded",
    "CupcakesRefill", "EnvAutoMoveEnded", "EnvItemSelected", "EnvAutoMoveStart", "FastLevelStart",
    "NoCupcakesLeft", "RefillLayoutShow", "SlotMachineSpinStarted", "DialogClosed", "UnlockItem", "IncomeFinished",
    "UnlockCupcakesKitchen", "RefillCupcakesKitchen", "LocationAvailableOnServer", "LocationDownloaded",
    "LocationDownloadFailed", "ApparatusSwitch", "LanguageChanged", "CustomInterstitialReloaded",
    "CustomInterstitialRemoved", "SpecialOfferUnlock", "KitchenUpgradeAutoSlideEnded", "SpecialOfferEnded",
    "OffersRefresh", "RequestCupcakes", "TutorialDelayWentOff", "SpecialOfferUnlocked", "DlcListUpdated",
    "DlcFileDownloadFailed", "DlcFileDownloadCompleted", "DlcDownloadCompleted", "ApparatusTurnedOff", "PreUpgrade",
    "PreUnlockItem", "NewsletterSubscribed", "EventApparatusStateChanged", "TutorialFinished",
    "TournamentRegFinished", "TournamentFinished", "ButtonGroupReordered", "OSKTextChanged", "OSKVisibilityChanged",
    "FacebookPageFollowed", "ShowVideoAdvertisement", "InAppPurchased", "FinishLevel", "AnimationFinished",
};
// Added to the zero-based position: "Requested" is 9 and "AnimationFinished", the last of 142, is
// 150.
constexpr int kFirstUserEvent = 9;

// Read in two ways: AppStateKindFromName returns the zero-based position, while the scripts' table
// counts from 1. "Game" is therefore 2 in the one and 3 in the other. No assertion guards the
// length of this list.
constexpr const char* kAppStates[] = {"WelcomeScreen", "RestaurantSelection", "Game", "Location", "EnvUpgrades",
                                      "RestaurantSelectionParadise", "RestaurantSelectionMountains", "Start"};

// Counted from 1 for the scripts, so "LevelStart" is 10 and the last name 97.
// "Beginner'sPackPopup" is no valid Lua identifier because of its apostrophe, so a script can
// reach it only with a quoted key in brackets, not with a dot.
constexpr const char* kDialogs[] = {
    "AchievmentUnlocked", "Achievements", "BuyMoreCoins", "BuyMoreGems", "EnvironmentUpgrade", "GetFree",
    "HelpInfo", "LanguageSelection", "LevelSelect", "LevelStart", "LevelUpXp", "LocationCompleted", "Lose", "Menu",
    "NoInternet", "EnterShop", "Exit", "Options", "Pause", "RecipeBook", "ResetConfig", "RestaurantInfo",
    "SlotMachine", "SpecialOffers", "Support", "TaskList", "TaskListHelp", "ICloud", "ICloudLoaded", "ICloudPlaying",
    "IDCopied", "KitchenUpgrades", "UpgradeNotification", "UnlockLocation", "Welcome", "Win", "InfoFrame",
    "SpecialOfferMachine", "Gifts", "SpecialOfferLocation", "MessageBox", "GiftsFriendList",
    "UnlockRestaurantSelection", "ChallengeStart", "ChallengeReward", "NewLocationIntro", "ComingSoon",
    "TournamentStart", "TournamentSync", "TournamentRetry", "TournamentStatistics", "TournamentWinScreen",
    "TournamentReward", "TournamentLose", "TournamentLeave", "TournamentRequirements", "Merchandise",
    "TournamentMenu", "TournamentRestoredProgress", "TournamentNoInternet", "TournamentTimeout",
    "CurrencyNoInternet", "CurrencyTimeout", "CurrencyRollback", "RedeemEnterCode", "RedeemReward", "RedeemError",
    "UpdateRequired", "IntegrityError", "ServerGifts", "SessionInProgress", "LootBoxIntro", "ConfirmationDialog",
    "LootBoxWarning", "CloudSignIn", "HolidayDialog", "HolidayDailyBonus", "Updates", "VideoAdsFreeCoins",
    "VideoAdsFreeSpin", "VideoAdsFreeCupcake", "VideoAdsClaimCoins", "VideoAdsClaimCupcake", "PrivacyPolicy",
    "CurrencyCheaterRollback", "Shop", "ChefsDealPopup", "MysteryBoxPopup", "CoinsBigPopup", "CoinsSmallPopup",
    "FreeCoinsPopup", "GemsBigPopup", "GemsSmallPopup", "LootBoxDisclosure", "Beginner'sPackPopup",
    "StarterPackPopup", "CloudbistroPopup",
};

// These carry their own values, each a single bit, instead of being numbered by position. Their
// order in the list therefore does not matter, unlike in the tables above.
constexpr Ulmara::SLuaEnumEntry kHUD[] = {
    {"ButtonAddCoins", 128}, {"ButtonAddGems", 256}, {"ButtonMenu", 2}, {"ButtonTasks", 4}};

// Catches a name added or lost, and also a forgotten comma, which would join two neighbouring
// strings into one and shorten the list. Two names that changed places keep the count and pass
// unnoticed.
static_assert(std::size(kUserEventTypes) == 142);
// When a dialog is added on purpose, this count has to be raised with it.
static_assert(std::size(kDialogs) == 97);

// Names numbered from first in order.
template <size_t N>
std::vector<Ulmara::SLuaEnumEntry> Numbered(const char* const (&names)[N], int first)
{
  // The array length is deduced from the argument, so a list can grow without a size being passed.
  // The entries keep pointing at the string literals, which last as long as the program.
  std::vector<Ulmara::SLuaEnumEntry> entries;
  for (size_t i = 0; i < N; ++i)
    entries.push_back({names[i], first + int(i)});
  return entries;
}

} // namespace

// Compares the whole name, including case. Null and unknown names both give -1, so a caller must
// test for it before using the result as an index.
int AppStateKindFromName(const char* name)
{
  for (int i = 0; i < int(std::size(kAppStates)); ++i)
    if (name && std::strcmp(name, kAppStates[i]) == 0)
      return i;
  return -1;
}

// Does nothing when the script module does not exist yet, and nothing here tries again, so the
// module has to be there before this call.
void CGameData::RegisterScriptTables()
{
  if (!Ulmara::g_pScriptModule)
    return;
  Ulmara::CScriptManager& scripts = Ulmara::g_pScriptModule->GetManager();
  // The start value passed here is part of what scripts see: events count from 9, the two tables
  // after it from 1.
  scripts.AddEnumTable("UserEventTypes", Numbered(kUserEventTypes, kFirstUserEvent));
  scripts.AddEnumTable("AppStates", Numbered(kAppStates, 1));
  scripts.AddEnumTable("Dialogs", Numbered(kDialogs, 1));
  // The dialog manager adds the tables for its buttons itself. Without a manager at this moment
  // those tables are left out, while the others are still registered.
  if (m_pDialogManager)
    m_pDialogManager->RegisterButtonTables();
  scripts.AddEnumTable("HUD", kHUD);
}

} // namespace Ovenfly
