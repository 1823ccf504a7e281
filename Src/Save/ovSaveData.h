#pragma once
#include <cstddef>
#include <cstdint>

#include "Framework/Core/Saves/ulDataIniter.h"
#include "Src/Game/ovTimeValue.h"

// The player's persistent records. Both are written whole by the save module
// and copied whole by cloud backups, so every field keeps its word: word n is
// bytes 4n to 4n + 3, and the static checks below pin the layout.
namespace Ovenfly {

constexpr int kLocationCount = 40;
constexpr int kLevelsPerLocation = 100;
// Beside the restaurants' blocks, word + restaurant number: income the player
// claimed per restaurant since its tasks were last loaded.
constexpr int kClaimedIncomeWord = 67927;

// Appliance entry of a restaurant block (15 words).
struct SApparatusSave {
  int32_t flags[10];    // word 0: flags of the current upgrade record; 1-9 unused
  int32_t saveIndex;    // -1 marks a free entry
  int32_t level;
  int32_t baseLevel;
  uint8_t broken;
  uint8_t bought;
  uint8_t shown;
  uint8_t upgradeSteps[5];
};

// Running or finished interior upgrade (9 words).
struct SEnvTimerSave {
  uint8_t unused0;
  uint8_t running;
  uint8_t unused1[2];
  int32_t saveIndex; // negative marks a free entry
  int32_t level;
  STimeValue start;
  STimeValue end;
  int32_t unused2[2];
};

// Ingredient upgrade (6 words).
struct SIngredientSave {
  int32_t saveIndex; // -1 free
  int32_t level;
  uint8_t bought;
  uint8_t shown;
  uint8_t unused0[2];
  int32_t baseLevel;
  int32_t unused1[2];
};

// Dish prepared (4 words).
struct SDishSave {
  int32_t saveIndex; // -1 free
  uint8_t prepared;
  uint8_t unused0[3];
  int32_t unused1[2];
};

// Task progress (6 words), kept by the tasks manager.
struct STaskSave {
  int32_t state[4];
  int32_t unused[2];
};

// Restaurant n owns block n, at word 7 + (n - 1) * 1606.
struct SLocationSave {
  int32_t access; // 0 open, 1 may be unlocked, 2 locked
  float envExitTimeBonus;
  float envTipsBonus;
  float envTipTimeBonus;
  float totalTipsBonus;
  float totalTipTimeBonus;
  float totalExitTimeBonus;
  float infoPercent;
  float kitchenSpeedProgress;
  float bestCookTime;
  float baseCookTime;
  float baseIngredientIncome;
  float bestIngredientIncome;
  int32_t lastLevel;
  int32_t cupcakes;
  int32_t envExtraCustomers;
  int32_t highestLevel;
  int32_t totalExtraCustomers;
  int32_t apparatusUpgradeSteps;
  int32_t ingredientUpgradeSteps;
  int32_t envUpgradeSteps;
  int32_t mapLevelCount;
  int32_t idleIncome;
  int32_t idleIncomeValue;
  int32_t playCount[kLevelsPerLocation];
  int32_t bestResult[kLevelsPerLocation];
  uint8_t rateShown[kLevelsPerLocation];
  SApparatusSave apparatus[20];
  SEnvTimerSave envTimers[30];
  SIngredientSave ingredients[20];
  SDishSave dishes[100];
  int32_t idleIncomePeriod;
  STimeValue idleIncomeStart;
  uint8_t idleIncomeReady;
  uint8_t flag1342b1;
  uint8_t unused1342[2];
  float levelStatistic;
  float kitchenCounter;
  float levelStatistic3;
  STaskSave tasks[40];
  int32_t challengeAvailable;
  int32_t challengeWords[2];
  int32_t taskCount;
  int32_t envCompletion[2];
  int32_t achievementWords[4];
  float customDifficultyXPLevel;
  int32_t achievementCounters[9];
};

struct STutorialSave {
  int32_t id; // -1 free
  uint8_t completed;
  uint8_t unused0[3];
  int32_t unused1[2];
};

struct SAchievementSave {
  int32_t progress;
  int32_t claimed;
  int32_t notified;
};

// One special-offer machine slot (5 words).
struct SSpecialOfferSlot {
  int32_t location; // 0 marks a free slot
  int32_t type;
  int32_t endTime; // > 0 running until then, 0 not running, -1 and -2 further states
  int32_t unused;
  int32_t secondCosts;
};

// One entry of the result-message table.
struct SResultMessageSave {
  int32_t state; // 1 queued
  int32_t coins;
  int32_t gems;
};

constexpr int kSpecialOfferSlots = 60;
constexpr int kResultMessageKinds = 29;
constexpr int kPriceTextSize = 32;
constexpr int kCreditedPurchaseCount = 4;

struct SSaveData {
  // Status codes of the special-offer machine slots.
  enum EOfferStatus : int { OfferNoSlot = 0, OfferMinus1 = 1, OfferMinus2 = 2, OfferRunning = 3, OfferStopped = 4 };

  float sfxVolume;
  float musicVolume;
  uint8_t flag2;
  uint8_t unused2[3];
  uint32_t coins;
  uint32_t gems;
  int32_t xp;
  int32_t xpLevel;
  SLocationSave locations[kLocationCount];
  STutorialSave tutorials[100];
  SAchievementSave achievements[100];
  int32_t achievementStreaks[4];
  int32_t timestampCount;
  int32_t timestampSeconds[70];
  int32_t timestampMicroseconds[70];
  STimeValue lastDailyVisit;
  int32_t consecutiveDays;
  int32_t slotMachineSpins;
  int32_t rateUsLeft;
  uint8_t ratingRewardPending;
  uint8_t flag65097b1;
  uint8_t unused65097[2];
  int32_t offerSeconds[50];
  int32_t offerMicroseconds[50];
  STimeValue lastOfferChange;
  uint8_t offerFlags[50];
  char coinPackPrices[8][kPriceTextSize];
  char gemPackPrices[8][kPriceTextSize];
  uint8_t unused261362[2];
  int32_t spare[16];
  int32_t language;
  uint8_t firstLevelCompleted;
  uint8_t restaurantInfoFlag;
  uint8_t levelSelectFlag;
  uint8_t unused261435;
  uint8_t twoWeeksArmed;
  uint8_t socialConnected;
  uint8_t socialLiked;
  uint8_t shortMessageFollowed;
  uint8_t flag261440;
  uint8_t unused261441[3];
  int32_t unused65361[2];
  STimeValue lastSuspension;
  int32_t unused65365[2];
  int32_t slotMachineSeconds[3];
  int32_t slotMachineMicroseconds[3];
  int32_t nextHint[3];
  int32_t recordsA[200][3];
  int32_t recordsB[200][3];
  int32_t serverWords[2];
  float floatArrays[10][100];
  char textArrays[10][100];
  int32_t intArrays[10][100];
  // Tail.
  int32_t unused68828[2];
  int32_t latestEnvUpgradeEnd;
  int32_t unused68831;
  int32_t earliestEnvUpgradeEnd;
  int32_t unused68833;
  int32_t lastServerWelcome;
  int32_t unused68835;
  int32_t lastTwoWeeksReward;
  int32_t unused68837[11];
  int32_t pendingLevelUps;
  int32_t unused68849;
  int32_t exitDialogState;
  int32_t achievementCounter;
  int32_t unused68852[3];
  // The backend's location-offer id at the last restaurant sale used.
  int32_t saleOfferId;
  int32_t offersMapSwitch;
  int32_t keptStateWord;
  int32_t mapScreenKind;
  int32_t mapMarker;
  int32_t socialFollowState;
  int32_t unused68861[7];
  float challengeTimer;
  // The store transactions whose grant this record holds, newest first, as
  // their 16 bytes (zero for none): a purchase the store still holds open is
  // completed, never granted again, and the mark is written with the grant.
  uint8_t creditedPurchases[kCreditedPurchaseCount][16];
  int32_t unused68885[3];
  uint8_t resetMarker;
  uint8_t languageChosen;
  uint8_t unused275554[2];
  uint8_t musicW008Played;
  uint8_t socialPageFollowed;
  uint8_t unlockDialogFlag;
  uint8_t unused275559[7];
  uint8_t reserved275566;
  // The shop button slid in for the running shop offers.
  uint8_t shopButtonShown;
  uint8_t lootBoxIntroDue;
  uint8_t unused275569[3];

  // Word n of the record.
  int32_t* Word(int n) { return reinterpret_cast<int32_t*>(this) + n; }
  const int32_t* Word(int n) const { return reinterpret_cast<const int32_t*>(this) + n; }
  uint8_t* Byte(int n) { return reinterpret_cast<uint8_t*>(this) + n; }
  // Null for a number outside 1 to 40.
  SLocationSave* Location(int number);

  SSpecialOfferSlot& Slot(int s) { return reinterpret_cast<SSpecialOfferSlot*>(intArrays[7])[s]; }
  SResultMessageSave& ResultMessage(int kind) { return reinterpret_cast<SResultMessageSave*>(intArrays[2])[kind]; }

  int GetSpecialMachineOfferStatus(int location);
  int GetSpecialMachineOfferEndTime(int location, int type);
  int SetSpecialMachineOffer(int location, int type, int endTime, int status);
  void SetSpecialMachineOfferFlag(int location, int type, bool flag);
  bool GetSpecialMachineOfferFlag(int location, int type);
  bool IsSpecialMachineOfferRunning(int location);

private:
  // The slot of both keys, searched from slot 59 down; null when none.
  SSpecialOfferSlot* FindSlot(int location, int type);
};

// The tutorial record: 1,000 entries laid out as the game record's tutorial table.
struct STutorialsSaveData {
  STutorialSave tutorials[1000];
};

constexpr size_t kSaveDataSize = 275572;
constexpr size_t kTutorialsSaveDataSize = 16000;

// Save-module record names.
constexpr const char* kSaveDataName = "";
constexpr const char* kTutorialsSaveDataName = "tutorials";

constexpr size_t WordOffset(int word) { return size_t(word) * 4; }

static_assert(sizeof(SApparatusSave) == 15 * 4);
static_assert(sizeof(SEnvTimerSave) == 9 * 4);
static_assert(sizeof(SIngredientSave) == 6 * 4);
static_assert(sizeof(SDishSave) == 4 * 4);
static_assert(sizeof(STaskSave) == 6 * 4);
static_assert(sizeof(SLocationSave) == 1606 * 4);
static_assert(offsetof(SLocationSave, apparatus) == WordOffset(249));
static_assert(offsetof(SLocationSave, idleIncomePeriod) == WordOffset(1339));
static_assert(offsetof(SLocationSave, tasks) == WordOffset(1346));
static_assert(offsetof(SLocationSave, challengeAvailable) == WordOffset(1586));
static_assert(offsetof(SSaveData, locations) == WordOffset(7));
static_assert(offsetof(SSaveData, tutorials) == WordOffset(64247));
static_assert(offsetof(SSaveData, offerFlags) == 260800);
static_assert(offsetof(SSaveData, spare) == WordOffset(65341));
static_assert(offsetof(SSaveData, intArrays) == WordOffset(67828));
static_assert(offsetof(SSaveData, pendingLevelUps) == WordOffset(68848));
static_assert(offsetof(SSaveData, creditedPurchases) == WordOffset(68869));
static_assert(offsetof(SSaveData, resetMarker) == 275552);
static_assert(sizeof(SSaveData) == kSaveDataSize);
static_assert(sizeof(STutorialsSaveData) == kTutorialsSaveDataSize);

// Default values of the game record.
class CDataIniter : public Ulmara::CDataIniter<SSaveData> {
public:
  int Init() override;
};

class CTutorialsDataIniter : public Ulmara::CDataIniter<STutorialsSaveData> {
public:
  int Init() override;
};

} // namespace Ovenfly
