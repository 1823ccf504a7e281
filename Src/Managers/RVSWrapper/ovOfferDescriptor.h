#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace RVS::Context {
class Offer;
}

namespace Ovenfly::RVSWrapper {

struct SOfferLocationLevels {
  int32_t Location = 1;
  int32_t LevelsCompleted = 0;
};

// Present only with an expired offer's id.
struct SOfferAfterExpired {
  bool present = false;
  std::string ExpiredOfferID;
  int64_t waitMs = 0;
  bool MustLoginDuringWaitInterval = false;
};

struct SOfferConditions {
  int32_t MinXpLevel = 1;
  bool NoPurchasesDone = false;
  std::vector<SOfferLocationLevels> LocationLevelsCompleted;
  SOfferAfterExpired AfterOfferExpired;
};

struct SOfferPopupDialogInfo {
  std::string Name;
  std::string DLC;
  std::string DescriptorsFile;
  std::string LayoutPath;
  int32_t Priority = -1;
  bool valid = false;
  bool OneTimePriorityBoost = false;
  bool ShowOnceOnEntranceToMainMenu = false;
  bool ShowOnceEveryDay = false;
  bool ShowOncePerSession = false;
};

enum EOfferTriggerEvent : int32_t { EnterShopDialogDisplayed = 0, NoTriggerEvent = 1 };

struct SOfferInGameTrigger {
  bool enabled = false;
  bool ConditionsMustBeMet = false;
  EOfferTriggerEvent event = NoTriggerEvent;
};

struct SOfferInGameTimer {
  bool present = false;
  int64_t durationMs = 0;
};

struct SOfferAppPromotion {
  bool present = false;
  bool NotInstalled = false;
  std::string webLink;
  std::string urlScheme;
};

// What a backend offer is, read from the JSON text of its record. A later
// descriptor keeps the top-level values it does not name and rebuilds the
// maps and parts.
struct SOfferDescriptor {
  // Reads the record's "data" text; nothing happens when it is empty.
  void Parse(const RVS::Context::Offer& record);
  // Text that is not JSON reads as an empty descriptor, with a warning.
  void ParseText(const std::string& text);

  std::string ID;
  std::string DLC;
  std::string ProductID;
  std::string LayoutPath;
  std::string DescriptorsFile;
  std::string Price;
  std::string Platform;
  int32_t Priority = 0;
  int32_t Coins = -1;
  int32_t Gems = -1;
  int32_t Cupcakes = -1;
  SOfferConditions Conditions;
  SOfferPopupDialogInfo PopupDialog;
  bool ShowShopButton = false;
  SOfferInGameTrigger InGameTrigger;
  SOfferInGameTimer InGameTimer;
  SOfferAppPromotion AppPromotion;
  std::map<std::string, std::string> PlainText;
  std::map<std::string, std::string> PhraseIDs;
  std::map<std::string, std::vector<int32_t>> IntsForPhraseFormatting;
  std::map<std::string, bool> Visibility;
};

// Lenient readers of one member of an object: the default when the key is
// missing or its value does not fit.
std::string GetDescriptorString(const nlohmann::json& object, const char* key, const std::string& fallback);
// An unsigned number, or a string read as a base-10 integer (-1 without
// leading digits).
int32_t GetDescriptorInt(const nlohmann::json& object, const char* key, int32_t fallback);
// A boolean, or a string that is true only as "1" or "true".
bool GetDescriptorBool(const nlohmann::json& object, const char* key, bool fallback);

} // namespace Ovenfly::RVSWrapper
