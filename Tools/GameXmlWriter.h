#pragma once
#include <string>
#include <utility>
#include <vector>

// Writers of the game's XML files. Attributes are given as text, in order, so
// a test can leave one out or give one the game must refuse.
namespace Tools {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// "XmlFile:Configs.GameConfig": the parts the central object reads.
struct GameConfigXml {
  std::vector<XmlAttributes> xpLevels;       // Level in XPLevels
  // "Unlocked" children (ButtonNr, ButtonInfo) of the Level of the same index.
  std::vector<std::vector<XmlAttributes>> xpUnlocked;
  // DefaultLevel in XPLevels (BonusCoins, BonusGems); written when not empty.
  XmlAttributes xpDefaultLevel;
  std::vector<XmlAttributes> locations;      // Location in LocationRequirements
  std::vector<XmlAttributes> refillUpgrades; // Upgrade in CupcakesRefillCount
  std::vector<int> requestTimes;             // Customer RequestTime in CupcakesRequests/RequestTimes
  int requestDelay = 0;                      // CupcakesRequests/RequestDelay Delay
  // What the restaurant loader reads; each container is written only when it
  // has rows (the moods also when they have a time increment).
  XmlAttributes rootAttributes;                    // e.g. WinLoseCoinsEffectDelay
  std::vector<XmlAttributes> xpRates;              // Rate in XPRates
  std::vector<XmlAttributes> customerTypes;        // Customer in CustomerTypes
  std::vector<XmlAttributes> customerAlternatives; // Customer in CustomerAlternatives
  std::string dishTimeIncrement;                   // CustomerMoods DishTimeIncrement
  std::vector<XmlAttributes> moods;                // Mood in CustomerMoods
  std::vector<XmlAttributes> cupcakeUnlockPrices;  // Price in CupcakeUnlockPrice
  std::vector<XmlAttributes> occasions;            // Occasion in Occasions
  std::vector<XmlAttributes> welcomeBackBonus;     // Day (Nr, AddCoins, AddGems) in WelcomeBackBonus
  // RestaurantSelection in RestaurantSelectionRequirements, each with its
  // MusicDlc children; written only when there are maps.
  struct SelectionMap {
    XmlAttributes attributes; // Name, XPLevel, DlcName
    std::vector<XmlAttributes> musicDlc = {};
  };
  std::vector<SelectionMap> selectionMaps;
};

// One element with its attributes, text and children.
struct XmlNode {
  std::string name;
  XmlAttributes attributes;
  std::vector<XmlNode> children;
  std::string text;
};

// One "Apparatus" element of an equipment file: its own and its kind's
// attributes, the outputs ("Dish" or "Ingredient", name), the "Upgrade"
// records and, for a container, the children's type and names.
struct ApparatusXml {
  XmlAttributes attributes = {};
  std::vector<std::pair<std::string, std::string>> outputs = {}; // OutputItem in Output
  std::vector<XmlAttributes> upgrades = {};                      // Upgrade in UpgradeList
  std::string childType = {};                                    // ApparatusList Type; empty: no list
  std::vector<std::string> children = {};                        // Apparatus Name in ApparatusList
  XmlAttributes outputAttributes = {};                           // of Output, such as "Preparation"
  std::vector<XmlNode> extra = {};                               // further children, such as Input
  XmlAttributes upgradeListAttributes = {};                      // of UpgradeList, such as "Count"
};

XmlNode MakeApparatusNode(const ApparatusXml& apparatus);
// An appliance's "Input": one Ingredient by name each.
XmlNode MakeInputNode(const std::vector<std::string>& ingredients);
// An "Input" of steps: Ingredient Name with its "Order" (empty: none).
XmlNode MakeOrderedInputNode(const std::vector<std::pair<std::string, std::string>>& steps);

// A restaurant file "Loc%02d".
struct RestaurantXml {
  std::vector<std::string> startingApparatus;                    // StartingEquipment
  std::vector<std::pair<std::string, int>> startingIngredients;  // Name, Level
  std::string levelCount = "1";                                  // empty: no LevelCount
  std::vector<std::pair<std::string, int>> newEquipment;         // Name, LevelNr
  std::vector<std::pair<int, int>> levelBonus;                   // Level, BonusCoins
  std::vector<std::pair<std::string, std::string>> kitchenUpgrades; // element name, Name
  struct Offer {
    XmlAttributes attributes;              // Type, NameID, GameLevel, CostGems, DurationInHours, ...
    std::vector<std::string> apparatus = {}; // Apparatus Name
  };
  std::vector<Offer> specialOffers; // ApparatusOffer in SpecialOffers
  // ChallengeLevels (Count) with Price, Reward and Consolation (Coins, Gems);
  // written after LevelCount when the count is not empty.
  struct Challenge {
    std::string count;
    XmlAttributes price = {}, reward = {}, consolation = {};
  };
  Challenge challengeLevels = {};
  // A first NewEquipment "Apparatus" holding these elements (the first one
  // carries LevelNr); written before the newEquipment entries.
  std::vector<XmlNode> newEquipmentGroup = {};
};

// A customer type's mood configuration "%s_Config": animation names by mood
// (Moods), by the mood left (DownTransitions) and by the mood reached
// (UpTransitions).
struct MoodConfigXml {
  using Animations = std::vector<std::pair<std::string, std::vector<std::string>>>;
  std::string blendDuration;
  Animations moods;
  Animations down;
  Animations up;
};

// A level file "%sLevel_%02d_Loc%02d". Optional parts are written only when
// they have content (Events also when `events` is set).
struct LevelCustomerXml {
  XmlAttributes attributes;          // Type, EnterPos, ExtraCustomer, MaxTip, ExitTime, TipTime, Delay
  std::vector<std::string> requests; // Request Name
};
struct LevelXml {
  XmlAttributes attributes;               // StarLowPosition, StarMedPosition, TargetHigh, TargetMedium, TargetLow
  std::string generatingCoins;            // the root's GeneratingCoins: the restaurant's daily income
  XmlAttributes bias;                     // TimeInSeconds, TimeMultiplier
  std::vector<XmlNode> difficulties;      // CustomDifficulty with its multiplier elements
  bool sequence = true;                   // false: no Sequence element
  std::vector<LevelCustomerXml> customers;
  bool events = false;
  std::vector<XmlAttributes> breaks;      // Apparatus, MinDelay, MaxDelay
  std::vector<std::string> music;         // Music Name in MusicPlaylist
};

// "XmlFile:Configs.Hints": one attribute list per Hint.
struct HintsXml {
  std::vector<XmlAttributes> hints;
};

// "XmlFile:Configs.Languages": one attribute list (ID ...) per Language.
struct LanguagesXml {
  std::vector<XmlAttributes> languages;
};

// "XmlFile:Configs.Achievements": one attribute list (AchievementID,
// FlurryEventID, CollectCount ...) per Achievement.
struct AchievementsXml {
  std::vector<XmlAttributes> achievements;
};

// "XmlFile:Configs.TutorialsID": one attribute list (ID, Name) per Tutorial.
struct TutorialsIdXml {
  std::vector<XmlAttributes> tutorials;
};

// "XmlFile:Configs.Tutorials": the general tutorials (Name, Script,
// MaxXpLevel), then each Location (Nr) with its own tutorials and its Levels
// (Nr) with theirs.
struct TutorialsXml {
  struct Level {
    XmlAttributes attributes;
    std::vector<XmlAttributes> tutorials;
  };
  struct Location {
    XmlAttributes attributes;
    std::vector<XmlAttributes> tutorials;
    std::vector<Level> levels = {};
  };
  std::vector<XmlAttributes> tutorials;
  std::vector<Location> locations;
};

// A restaurant's additional data "AdditionalData_Loc%02d". Its
// CursorOffsetAdjustments is written only when it has appliances.
struct AdditionalDataXml {
  struct Apparatus {
    XmlAttributes attributes;                // Name
    std::vector<XmlAttributes> adjustments;  // Adjustment: Platform, X, Y
  };
  std::vector<Apparatus> cursorOffsetAdjustments;
};

// "XmlFile:Configs.SlotMachineLights": light steps (Step ID with Light Nr,
// Name, Visible), sequences (Sequence ID, Repeat, Next, WinSequence with
// DoStep ID, Time), reel options (Slot Nr, Delay ... CostCoins), win sizes
// (Win Button, SubType, Type, WinSize) and chances (Spin Probability with
// Slot Nr, SubType, Type). A section is written only when it has rows.
struct SlotMachineLightsXml {
  struct Group {
    XmlAttributes attributes;
    std::vector<XmlAttributes> children = {};
  };
  std::vector<Group> steps;
  std::vector<Group> sequences;
  std::vector<XmlAttributes> options;
  std::vector<XmlAttributes> winSizes;
  std::vector<Group> chances;
};

std::string WriteGameConfigXml(const GameConfigXml& config);
std::string WriteAdditionalDataXml(const AdditionalDataXml& data);
std::string WriteHintsXml(const HintsXml& hints);
std::string WriteLanguagesXml(const LanguagesXml& languages);
std::string WriteAchievementsXml(const AchievementsXml& achievements);
std::string WriteTutorialsIdXml(const TutorialsIdXml& ids);
std::string WriteTutorialsXml(const TutorialsXml& tutorials);
// "Tasks_Loc%02d": one attribute list (Ignore ...) per Task.
std::string WriteTasksXml(const std::vector<XmlAttributes>& tasks);

// The restaurant files: "Ingredients_Loc%02d", "Dishes_Loc%02d" and
// "Equipment_Loc%02d" hold their elements under the root, "Environment_Loc%02d"
// its items under UpgradableItems.
std::string WriteIngredientsXml(const std::vector<XmlNode>& ingredients);
std::string WriteDishesXml(const std::vector<XmlNode>& dishes);
std::string WriteEquipmentXml(const std::vector<XmlNode>& apparatus);
std::string WriteInteriorXml(const std::vector<XmlNode>& items);
std::string WriteRestaurantXml(const RestaurantXml& restaurant);
std::string WriteMoodConfigXml(const MoodConfigXml& config);
std::string WriteLevelXml(const LevelXml& level);
std::string WriteSlotMachineLightsXml(const SlotMachineLightsXml& config);

} // namespace Tools
