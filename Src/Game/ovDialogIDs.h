#pragma once

namespace Ovenfly {

// The dialog ids: positions in the scripts' table "Dialogs". Id 95's script
// key carries an apostrophe that the enumerator drops.
namespace EDialogID {
enum : int {
  AchievmentUnlocked = 1,
  Achievements = 2,
  BuyMoreCoins = 3,
  BuyMoreGems = 4,
  EnvironmentUpgrade = 5,
  GetFree = 6,
  HelpInfo = 7,
  LanguageSelection = 8,
  LevelSelect = 9,
  LevelStart = 10,
  LevelUpXp = 11,
  LocationCompleted = 12,
  Lose = 13,
  Menu = 14,
  NoInternet = 15,
  EnterShop = 16,
  Exit = 17,
  Options = 18,
  Pause = 19,
  RecipeBook = 20,
  ResetConfig = 21,
  RestaurantInfo = 22,
  SlotMachine = 23,
  SpecialOffers = 24,
  Support = 25,
  TaskList = 26,
  TaskListHelp = 27,
  ICloud = 28,
  ICloudLoaded = 29,
  ICloudPlaying = 30,
  IDCopied = 31,
  KitchenUpgrades = 32,
  UpgradeNotification = 33,
  UnlockLocation = 34,
  Welcome = 35,
  Win = 36,
  InfoFrame = 37,
  SpecialOfferMachine = 38,
  Gifts = 39,
  SpecialOfferLocation = 40,
  MessageBox = 41,
  GiftsFriendList = 42,
  UnlockRestaurantSelection = 43,
  ChallengeStart = 44,
  ChallengeReward = 45,
  NewLocationIntro = 46,
  ComingSoon = 47,
  TournamentStart = 48,
  TournamentSync = 49,
  TournamentRetry = 50,
  TournamentStatistics = 51,
  TournamentWinScreen = 52,
  TournamentReward = 53,
  TournamentLose = 54,
  TournamentLeave = 55,
  TournamentRequirements = 56,
  Merchandise = 57,
  TournamentMenu = 58,
  TournamentRestoredProgress = 59,
  TournamentNoInternet = 60,
  TournamentTimeout = 61,
  CurrencyNoInternet = 62,
  CurrencyTimeout = 63,
  CurrencyRollback = 64,
  RedeemEnterCode = 65,
  RedeemReward = 66,
  RedeemError = 67,
  UpdateRequired = 68,
  IntegrityError = 69,
  ServerGifts = 70,
  SessionInProgress = 71,
  LootBoxIntro = 72,
  ConfirmationDialog = 73,
  LootBoxWarning = 74,
  CloudSignIn = 75,
  HolidayDialog = 76,
  HolidayDailyBonus = 77,
  Updates = 78,
  VideoAdsFreeCoins = 79,
  VideoAdsFreeSpin = 80,
  VideoAdsFreeCupcake = 81,
  VideoAdsClaimCoins = 82,
  VideoAdsClaimCupcake = 83,
  PrivacyPolicy = 84,
  CurrencyCheaterRollback = 85,
  Shop = 86,
  ChefsDealPopup = 87,
  MysteryBoxPopup = 88,
  CoinsBigPopup = 89,
  CoinsSmallPopup = 90,
  FreeCoinsPopup = 91,
  GemsBigPopup = 92,
  GemsSmallPopup = 93,
  LootBoxDisclosure = 94,
  BeginnersPackPopup = 95,
  StarterPackPopup = 96,
  CloudbistroPopup = 97,
};
constexpr int kFirst = 1;
constexpr int kLast = 97;
} // namespace EDialogID

// One dialog of the game: its id, its script key and, for the 66 ids that
// have a dialog object, the node name it is built with and its place in the
// construction order (from 1); ids without an object have no node name and
// order 0.
struct SDialogInfo {
  int id;
  const char* scriptName;
  const char* nodeName;
  int order;
};

constexpr int kDialogObjectCount = 66;

// Null outside 1 to 97.
const SDialogInfo* FindDialogInfo(int id);
// The ids that have a dialog object, in construction order.
const int* DialogConstructionOrder();

} // namespace Ovenfly
