/*
 * Turns an offer's JSON text into a typed SOfferDescriptor. ParseText reads the top-level values
 * first, then the maps, then the nested parts through ReadPart, which hands each object to its own
 * reader. The readers work through Member and fall back on defaults where a key is missing or has
 * the wrong type, so one bad value does not discard the rest. A few parts also derive a present,
 * valid or enabled flag, which tells users whether the part counts.
 */
#include "Src/Managers/RVSWrapper/ovOfferDescriptor.h"

#include "Platform/System/BoundedJson.h"
#include "Platform/System/Log.h"
#include "RVS/Context/Offer.h"
#include "Src/Game/ovAppInfo.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <limits>

namespace Ovenfly::RVSWrapper {
namespace {

constexpr int64_t kMsPerHour = 3600000;

// -1 when no digits can be read from the start; clamped to 32 bits.
int32_t IntFromText(const std::string& text)
{
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll stops at the first non-digit and saturates on overflow, so "12abc" gives 12 and a text
  // of thirty nines still ends at the 32-bit maximum below.
  const long long value = std::strtoll(start, &end, 10);
  if (end == start)
    return -1;
  if (value > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min())
    return std::numeric_limits<int32_t>::min();
  return int32_t(value);
}

// Gives null both for a missing key and for a value that is not an object, so callers need one
// test. The pointer leads into the document and is valid only while that stays unchanged.
const nlohmann::json* Member(const nlohmann::json& object, const char* key)
{
  if (!object.is_object())
    return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// An integer of either sign, or a numeric string; else the fallback.
int32_t SignedIntOr(const nlohmann::json& value, int32_t fallback)
{
  // Unlike GetDescriptorInt, this takes negative JSON numbers too, not just negative numbers in
  // text.
  if (value.is_number_integer())
    return int32_t(value.get<int64_t>());
  if (value.is_string())
    return IntFromText(value.get_ref<const std::string&>());
  return fallback;
}

// Stricter than GetDescriptorBool: the text "true" is not accepted here and gives the fallback.
bool BoolOnly(const nlohmann::json& object, const char* key, bool fallback)
{
  const nlohmann::json* value = Member(object, key);
  return value && value->is_boolean() ? value->get<bool>() : fallback;
}

bool TrueText(const std::string& text) { return text == "1" || text == "true"; }

// Strings as they are, integers as decimal text.
std::map<std::string, std::string> ReadTextMap(const nlohmann::json* object)
{
  std::map<std::string, std::string> texts;
  if (!object || !object->is_object())
    return texts;
  // Values of other kinds, such as fractions, booleans and null, leave their key out, so
  // HasPlainText and HasPhraseID report it missing.
  for (const auto& [key, value] : object->items()) {
    if (value.is_string())
      texts[key] = value.get<std::string>();
    else if (value.is_number_integer())
      texts[key] = std::to_string(int32_t(value.get<int64_t>()));
  }
  return texts;
}

std::map<std::string, std::vector<int32_t>> ReadIntLists(const nlohmann::json* object)
{
  std::map<std::string, std::vector<int32_t>> lists;
  if (!object || !object->is_object())
    return lists;
  for (const auto& [key, value] : object->items()) {
    if (!value.is_array())
      continue;
    // The entry is made before its elements are read, so an empty array still counts as present.
    // Elements that are not integers are dropped and later ones move up: [1, "x", 3] becomes 1, 3.
    std::vector<int32_t>& list = lists[key];
    for (const nlohmann::json& element : value)
      if (element.is_number_integer())
        list.push_back(int32_t(element.get<int64_t>()));
  }
  return lists;
}

std::map<std::string, bool> ReadVisibility(const nlohmann::json* object)
{
  std::map<std::string, bool> flags;
  if (!object || !object->is_object())
    return flags;
  for (const auto& [key, value] : object->items()) {
    // A key with any other kind of value is left out. HasVisibility then tells it apart from one
    // set to false, though IsVisible answers false for both.
    if (value.is_boolean())
      flags[key] = value.get<bool>();
    else if (value.is_string())
      flags[key] = TrueText(value.get_ref<const std::string&>());
  }
  return flags;
}

SOfferConditions ReadConditions(const nlohmann::json& object)
{
  SOfferConditions conditions;
  if (const nlohmann::json* level = Member(object, "MinXpLevel"))
    conditions.MinXpLevel = SignedIntOr(*level, conditions.MinXpLevel);
  conditions.NoPurchasesDone = BoolOnly(object, "NoPurchasesDone", false);
  if (const nlohmann::json* entries = Member(object, "LocationLevelsCompleted"); entries && entries->is_array())
    for (const nlohmann::json& entry : *entries) {
      // Entries that are not objects are skipped, while an object lacking a member is kept with
      // the defaults: location 1, 0 levels.
      if (!entry.is_object())
        continue;
      SOfferLocationLevels levels;
      if (const nlohmann::json* location = Member(entry, "Location"))
        levels.Location = SignedIntOr(*location, levels.Location);
      if (const nlohmann::json* completed = Member(entry, "LevelsCompleted"))
        levels.LevelsCompleted = SignedIntOr(*completed, levels.LevelsCompleted);
      conditions.LocationLevelsCompleted.push_back(levels);
    }
  if (const nlohmann::json* expired = Member(object, "AfterOfferExpired"); expired && expired->is_object()) {
    SOfferAfterExpired& after = conditions.AfterOfferExpired;
    after.ExpiredOfferID = GetDescriptorString(*expired, "ExpiredOfferID", "");
    int32_t hours = 0;
    if (const nlohmann::json* wait = Member(*expired, "WaitDurationInHours"))
      hours = SignedIntOr(*wait, hours);
    // Widened before multiplying, because 32 bits would overflow from 597 hours on: 597 x 3600000
    // = 2149200000.
    after.waitMs = int64_t(hours) * kMsPerHour;
    after.MustLoginDuringWaitInterval = BoolOnly(*expired, "MustLoginDuringWaitInterval", false);
    // The id alone makes the condition count; without it IsAvailable and CheckWaitInterval ignore
    // the wait and the login rule.
    after.present = !after.ExpiredOfferID.empty();
  }
  return conditions;
}

SOfferPopupDialogInfo ReadPopup(const nlohmann::json& object)
{
  SOfferPopupDialogInfo popup;
  popup.Name = GetDescriptorString(object, "Name", "");
  popup.DLC = GetDescriptorString(object, "DLC", "");
  popup.DescriptorsFile = GetDescriptorString(object, "DescriptorsFile", "");
  popup.LayoutPath = GetDescriptorString(object, "LayoutPath", "");
  // The default is -1, which fails the validity test below, so a popup has to name a priority; 0
  // is enough. A text without digits also gives -1.
  popup.Priority = GetDescriptorInt(object, "Priority", popup.Priority);
  popup.OneTimePriorityBoost = BoolOnly(object, "OneTimePriorityBoost", false);
  popup.ShowOnceOnEntranceToMainMenu = BoolOnly(object, "ShowOnceOnEntranceToMainMenu", false);
  popup.ShowOnceEveryDay = BoolOnly(object, "ShowOnceEveryDay", false);
  popup.ShowOncePerSession = BoolOnly(object, "ShowOncePerSession", false);
  // All four texts and a priority of at least 0 are needed; the show-once flags play no part.
  popup.valid = !popup.DLC.empty() && !popup.Name.empty() && !popup.DescriptorsFile.empty() &&
                !popup.LayoutPath.empty() && popup.Priority >= 0;
  return popup;
}

SOfferInGameTrigger ReadTrigger(const nlohmann::json& object)
{
  SOfferInGameTrigger trigger;
  if (GetDescriptorString(object, "Event", "") == "EnterShopDialogDisplayed")
    trigger.event = EnterShopDialogDisplayed;
  trigger.ConditionsMustBeMet = BoolOnly(object, "ConditionsMustBeMet", false);
  // An unknown or missing event leaves the trigger disabled, and IsAvailable then treats the offer
  // as one that needs no trigger.
  trigger.enabled = trigger.event != NoTriggerEvent;
  return trigger;
}

SOfferInGameTimer ReadTimer(const nlohmann::json& object)
{
  SOfferInGameTimer timer;
  // The object's mere existence switches the offer to in-game timing, even without a usable
  // duration. The duration then stays 0 and the end falls on the moment of triggering.
  timer.present = true;
  // Takes only a non-negative JSON integer, not text: 48 gives 172800000 ms.
  if (const nlohmann::json* hours = Member(object, "OfferDurationInHours"); hours && hours->is_number_unsigned())
    timer.durationMs = int64_t(hours->get<uint64_t>() * uint64_t(kMsPerHour));
  return timer;
}

// The entry of this store in an object keyed by store name.
std::string StoreEntry(const nlohmann::json& object, const char* key)
{
  // A value that is not an object is handled too, because GetDescriptorString finds no member in
  // it and returns the empty fallback.
  const nlohmann::json* stores = Member(object, key);
  return stores ? GetDescriptorString(*stores, GetStoreName().c_str(), "") : std::string();
}

SOfferAppPromotion ReadPromotion(const nlohmann::json& object)
{
  SOfferAppPromotion promotion;
  promotion.webLink = StoreEntry(object, "WebLink");
  promotion.urlScheme = StoreEntry(object, "URLScheme");
  promotion.NotInstalled = BoolOnly(object, "NotInstalled", false);
  // Only the web link for this store decides; the URL scheme may be empty in a promotion that is
  // present.
  promotion.present = !promotion.webLink.empty();
  return promotion;
}

// The part read from its object member, or its defaults.
template <typename Part, typename Reader>
Part ReadPart(const nlohmann::json& root, const char* key, Reader reader)
{
  // A missing or unfit part gives a fresh default, so nothing of an earlier descriptor's part
  // survives. The readers can count on being given an object.
  const nlohmann::json* object = Member(root, key);
  return object && object->is_object() ? reader(*object) : Part();
}

} // namespace

std::string GetDescriptorString(const nlohmann::json& object, const char* key, const std::string& fallback)
{
  const nlohmann::json* value = Member(object, key);
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

int32_t GetDescriptorInt(const nlohmann::json& object, const char* key, int32_t fallback)
{
  const nlohmann::json* value = Member(object, key);
  if (!value)
    return fallback;
  // nlohmann::json parses non-negative integers as unsigned, so the number -5 gives the fallback
  // while the text "-5" gives -5.
  if (value->is_number_unsigned())
    return int32_t(value->get<uint64_t>());
  if (value->is_string())
    return IntFromText(value->get_ref<const std::string&>());
  return fallback;
}

bool GetDescriptorBool(const nlohmann::json& object, const char* key, bool fallback)
{
  const nlohmann::json* value = Member(object, key);
  if (value && value->is_boolean())
    return value->get<bool>();
  // Any text settles the value: "yes" reads as false, not as the fallback.
  if (value && value->is_string())
    return TrueText(value->get_ref<const std::string&>());
  return fallback;
}

void SOfferDescriptor::Parse(const RVS::Context::Offer& record)
{
  if (!record.data.empty())
    ParseText(record.data);
}

void SOfferDescriptor::ParseText(const std::string& text)
{
  nlohmann::json root;
  if (!::Platform::System::ParseBoundedJson(text, root) || !root.is_object()) {
    ::Platform::System::LogTagged("RVSWrapper", "an offer descriptor that is not a JSON object is read as empty");
    // Continuing with an empty object keeps the top-level values below but still resets the maps
    // and parts.
    root = nlohmann::json::object();
  }
  // Each current value is passed as its own fallback. A second descriptor without "Gems" thus
  // keeps the earlier Gems, while one without "Visibility" empties that map.
  ID = GetDescriptorString(root, "ID", ID);
  DLC = GetDescriptorString(root, "DLC", DLC);
  ProductID = GetDescriptorString(root, "ProductID", ProductID);
  LayoutPath = GetDescriptorString(root, "LayoutPath", LayoutPath);
  DescriptorsFile = GetDescriptorString(root, "DescriptorsFile", DescriptorsFile);
  Price = GetDescriptorString(root, "Price", Price);
  Platform = GetDescriptorString(root, "Platform", Platform);
  Priority = GetDescriptorInt(root, "Priority", Priority);
  Coins = GetDescriptorInt(root, "Coins", Coins);
  Gems = GetDescriptorInt(root, "Gems", Gems);
  Cupcakes = GetDescriptorInt(root, "Cupcakes", Cupcakes);
  ShowShopButton = GetDescriptorBool(root, "ShowShopButton", ShowShopButton);

  PlainText = ReadTextMap(Member(root, "PlainText"));
  PhraseIDs = ReadTextMap(Member(root, "PhraseIDs"));
  IntsForPhraseFormatting = ReadIntLists(Member(root, "IntsForPhraseFormatting"));
  Visibility = ReadVisibility(Member(root, "Visibility"));

  // Rebuilt as a whole, unlike the values above: a later descriptor has to repeat its conditions
  // or they fall back to the defaults.
  Conditions = ReadPart<SOfferConditions>(root, "Conditions", ReadConditions);
  PopupDialog = ReadPart<SOfferPopupDialogInfo>(root, "PopupDialog", ReadPopup);
  InGameTrigger = ReadPart<SOfferInGameTrigger>(root, "InGameTrigger", ReadTrigger);
  InGameTimer = ReadPart<SOfferInGameTimer>(root, "InGameTimer", ReadTimer);
  AppPromotion = ReadPart<SOfferAppPromotion>(root, "AppPromotion", ReadPromotion);
}

} // namespace Ovenfly::RVSWrapper
