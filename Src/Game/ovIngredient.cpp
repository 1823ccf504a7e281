/*
 * Carries an ingredient through its upgrade levels. ParseXML fills the upgrade records,
 * SetUpgradeLevel makes one of them current, and prices, the kitchen percentage and the visible
 * effects are worked out from that current record. A level change reaches the dependants first,
 * through their own SetUpgradeLevel, and brings their saved levels up to date; the ingredient's
 * own switch follows, framed by two events. Much of the code asks for the level current at that
 * moment, so the order of steps around the switch matters. The wood ingredient adds a table of
 * burn speeds, sized by the highest level its base class has read.
 */
#include "Src/Game/ovIngredient.h"
#include "ZarN/ZMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// Upgrade chains are a few levels long. A higher level is damaged content: it
// would size the wood's per-level table by its value.
constexpr int kMaxUpgradeLevel = 1000;

using tinyxml2::XMLElement;
using Ulmara::Layout::IObject;

// The save tables are passed as array references, which bind only to arrays of exactly this
// length, so a table of another size does not compile.
constexpr int kSaveEntries = 20;

int DependantKind(const char* type)
{
  if (type && std::strcmp(type, "Ingredient") == 0)
    return SIngredientDependant::KIND_INGREDIENT;
  if (type && std::strcmp(type, "Apparatus") == 0)
    return SIngredientDependant::KIND_APPARATUS;
  // Also the answer for a missing type. UpgradeDependant has no branch for this kind, so such a
  // dependant stays in the list without effect.
  return SIngredientDependant::KIND_OTHER;
}

// In the table entry of the save index: one report per bought step from the
// stored level up to the new one, none for steps below the first level; then
// the stored level follows.
template <class Entry>
void CatchUpSavedEntry(CGameData& game, Entry (&entries)[kSaveEntries], int index, int level, const char* type,
                       const char* name)
{
  for (Entry& entry : entries) {
    if (entry.saveIndex != index)
      continue;
    IServerManager* server = game.GetServerManager();
    // The loop variable is a reference into the save, so each report also advances the stored
    // level. With baseLevel 1, stored 1 and a new level 3, it reports 1 and 2 and stops at 3; the
    // number sent is the level being left.
    for (int32_t& stored = entry.level; stored >= entry.baseLevel && stored < level; ++stored)
      if (server)
        server->SendPurchaseItem(game.m_iCurrentLocation, type, name, stored);
    // Needed besides the loop: a stored level below baseLevel ends the loop at once, and the new
    // level is then written without a report.
    entry.level = level;
    return;
  }
}

} // namespace

void CatchUpSavedIngredient(CGameData& game, int index, int level, const char* name)
{
  if (SLocationSave* block = game.GetCurrentLocationSave())
    CatchUpSavedEntry(game, block->ingredients, index, level, "ingredient", name);
}

namespace {

void Send(CGameData* game, EUserEventType id, CIngredient* ingredient)
{
  if (Ulmara::CEventDispatcher* dispatcher = game->GetDispatcher()) {
    CUpgradeIngredientArg arg(ingredient);
    dispatcher->Send(int(id), &arg);
  }
}

} // namespace

CIngredient::CIngredient(const char* name, const char* nameId, bool limited, bool isItem, CGameData* gameData)
    : COutputItem(name, OUTPUT_INGREDIENT, SERVING_OTHER), m_sNameId(nameId ? nameId : ""),
      m_sPlainName(name ? name : ""), m_bIsItem(isItem), m_bLimited(limited), m_pGameData(gameData)
{
}

// A record whose Level is 0 gives the same answer as no record; GetCurrentUpgrade tells the two
// apart.
int CIngredient::GetUpgradeLevel() const { return m_pCurrentUpgrade ? m_pCurrentUpgrade->Level : 0; }

void CIngredient::ParseXML(const XMLElement* element)
{
  ILocationData* location = m_pGameData->GetLocationData();
  // Looks names up at parse time, and gives null when there is no location.
  auto find = [location](const char* name) { return location ? location->FindIngredient(name) : nullptr; };

  m_bSkipSave = element->BoolAttribute("SkipSave", false);
  // The assignment sets the optional even when the lookup gives null, and a set optional is what
  // switches the level pictures off.
  Xml::ForEachChild(element, "AppearenceDependency",
               [&](const XMLElement* e) { m_appearanceDependency = find(e->Attribute("TargetName")); });
  Xml::ForEachChild(element->FirstChildElement("DependantsList"), "Dependant", [&](const XMLElement* e) {
    const char* name = e->Attribute("Name");
    // Only the name is kept. UpgradeDependant looks it up at each upgrade, so the target need not
    // be known yet while this element is read.
    m_dependants.push_back({DependantKind(e->Attribute("Type")), name ? name : ""});
  });
  Xml::ForEachChild(element, "Upgrade", [&](const XMLElement* e) {
    SIngredientUpgrade upgrade;
    upgrade.IncomeCoins = Xml::Int(e, "IncomeCoins");
    upgrade.Level = Xml::Int(e, "Level");
    upgrade.CostGems = Xml::Int(e, "CostGems");
    upgrade.CostCoins = Xml::Int(e, "CostCoins");
    upgrade.DiscardCostCoins = Xml::Int(e, "DiscardCostCoins");
    upgrade.RewardXP = Xml::Int(e, "RewardXP");
    upgrade.PreExpirationTime = Xml::Float(e, "PreExpirationTime");
    upgrade.ExpirationTime = Xml::Float(e, "ExpirationTime");
    // Tested before anything is stored: a record of level 1001 reaches neither the list nor
    // m_iHighestLevel nor the refill table.
    if (upgrade.Level > kMaxUpgradeLevel) {
      Platform::System::LogTagged("Ingredient", "%s: Upgrade of Level %d ignored", GetName(), upgrade.Level);
      return;
    }
    AddUpgrade(upgrade);
    if (upgrade.Level > m_iHighestLevel)
      m_iHighestLevel = upgrade.Level;
    // The refill price goes into the game data's table, not into the record; GetUpgradeCostGems
    // reads it from there.
    if (m_bLimited) {
      // The refill table has rows for levels 1 to 3 only.
      if (SCupcakesRefill* row = m_pGameData->FindCupcakesRefill(upgrade.Level))
        row->costGems = Xml::Int(e, "RefillCostGems");
    }
  });
  if (const XMLElement* required = element->FirstChildElement("RequiredIngredient"))
    m_pRequiredIngredient = find(required->Attribute("Name"));
}

// The list keeps its elements in place, so adding a record leaves m_pCurrentUpgrade and pointers
// from FindUpgrade valid. A vector could move them.
void CIngredient::AddUpgrade(const SIngredientUpgrade& upgrade) { m_upgrades.push_back(upgrade); }

SIngredientUpgrade* CIngredient::FindUpgrade(int level)
{
  // If two records share a level, the earlier one in element order is found.
  for (SIngredientUpgrade& upgrade : m_upgrades)
    if (upgrade.Level == level)
      return &upgrade;
  return nullptr;
}

// First in element order, which is not necessarily the lowest level.
SIngredientUpgrade* CIngredient::GetFirstUpgrade() { return m_upgrades.empty() ? nullptr : &m_upgrades.front(); }

int CIngredient::GetUnlockLevel() const
{
  if (ILocationData* location = m_pGameData->GetLocationData())
    for (IApparatus* apparatus : location->GetApparatusList())
      if (apparatus->GetBaseIngredient() == this)
        return apparatus->GetUnlockLevel();
  return 0;
}

// CostCoins itself stays unchanged, so a second call replaces the earlier discount instead of
// adding to it.
void CIngredient::SetDiscount(int percent, int level)
{
  for (SIngredientUpgrade& upgrade : m_upgrades)
    if (level == -1 || upgrade.Level == level) {
      upgrade.percentDiscount = true;
      upgrade.discountPercent = percent;
      const float factor = 1.0f - float(percent) * 0.01f;
      // Fractions round up to a whole coin: 15 percent off 250 gives 212.5, stored as 213.
      upgrade.newCoinPrice = int(std::ceil(double(factor * float(upgrade.CostCoins))));
    }
}

bool CIngredient::HasNextLevelDiscount()
{
  // The next record is found by its level number, not its place in the list: from level 2 it must
  // have level 3. Without such a record there is no discount.
  const SIngredientUpgrade* next = m_pCurrentUpgrade ? FindUpgrade(m_pCurrentUpgrade->Level + 1) : GetFirstUpgrade();
  return next && (next->percentDiscount || next->discountedGemPrice);
}

int CIngredient::GetUpgradeCostGems(int level, bool withDiscount)
{
  const SIngredientUpgrade* upgrade = FindUpgrade(level);
  if (!upgrade)
    return -1;
  // An ingredient that is not limited has a fixed price per record; the refill calculation below
  // is for limited ones.
  if (!m_bLimited)
    return withDiscount && upgrade->discountedGemPrice ? upgrade->discountedGems : upgrade->CostGems;

  // What the bigger refill of this level adds per portion; only where both
  // refill rows exist with portions.
  float perPortion = 0.0f;
  // The lowest level has no previous one (and level - 1 would overflow).
  const SCupcakesRefill* previous =
      level > std::numeric_limits<int>::min() ? m_pGameData->FindCupcakesRefill(level - 1) : nullptr;
  const SCupcakesRefill* current = m_pGameData->FindCupcakesRefill(level);
  // Example: 10 gems for 10 portions before and 30 for 20 now give 1.5 - 1.0 = 0.5 gems per
  // portion. The tests for 0 also keep the divisions defined.
  if (previous && current && previous->refill != 0 && current->refill != 0)
    perPortion = float(current->costGems) / float(current->refill) - float(previous->costGems) / float(previous->refill);
  // Stays 0 without a count-limited heap, which leaves just the record's CostGems. With 12
  // portions at 0.5 gems and CostGems 5, the price is 6 + 5 = 11.
  int portions = 0;
  if (ILocationData* location = m_pGameData->GetLocationData())
    if (IApparatus* heap = location->FindCupcakeHeap(); heap && heap->IsCountLimited())
      portions = heap->GetPortionCount();
  // In double and saturated: the file's prices and counts may be anything.
  double price = double(std::floor(float(portions) * perPortion + 0.5f)) + upgrade->CostGems;

  if (withDiscount && HasNextLevelDiscount()) {
    const SIngredientUpgrade* next = !m_pCurrentUpgrade ? GetFirstUpgrade()
                                     : m_pCurrentUpgrade->Level < std::numeric_limits<int>::max()
                                         ? FindUpgrade(m_pCurrentUpgrade->Level + 1)
                                         : nullptr;
    // A percent left unset (-1) is no discount, not a surcharge.
    const int percent = next && next->discountPercent > 0 ? next->discountPercent : 0;
    // Rounds down, unlike the coin price: 20 percent off 11 gems is 8.8, charged as 8.
    price = std::floor((100.0 - percent) * price * 0.01);
  }
  return Zarn::SaturatingCast<int>(price);
}

bool CIngredient::SetUpgradeLevel(int level, bool force)
{
  // Dropping the level sends no events, leaves the dependants alone and still returns false.
  if (level == -1) {
    m_pCurrentUpgrade = nullptr;
    return false;
  }
  // An equal or lower level ends here, before the dependants are touched. Only a missing record is
  // noticed after they have been upgraded.
  if (m_pCurrentUpgrade && m_pCurrentUpgrade->Level >= level && !force)
    return false;
  for (const SIngredientDependant& dependant : m_dependants)
    UpgradeDependant(dependant, level, force);

  SIngredientUpgrade* upgrade = FindUpgrade(level);
  if (!upgrade)
    return false;
  // Must come before the switch: the effects to release are picked by the current level, and
  // afterwards the new level's effects would match instead.
  ReleaseUpgradeEffects();
  // Handlers of this event still see the old level through the ingredient; those of
  // UpgradeIngredient see the new one.
  Send(m_pGameData, EUserEventType::PreUpgradeIngredient, this);
  m_pCurrentUpgrade = upgrade;
  if (level == m_iHighestLevel)
    m_bAtTopLevel = true;
  // Sums the current records of the location's ingredients, so it has to follow the assignment
  // above to count this one at its new level.
  UpdateKitchenPercentage();
  m_pGameData->SetSaveDirty();
  Send(m_pGameData, EUserEventType::UpgradeIngredient, this);
  // The counterpart of the release above: the same matching now picks the effects of the new
  // level.
  RequestUpgradeEffects();
  return true;
}

void CIngredient::UpgradeDependant(const SIngredientDependant& dependant, int level, bool force)
{
  ILocationData* location = m_pGameData->GetLocationData();
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  const char* name = dependant.name.c_str();
  if (dependant.kind == SIngredientDependant::KIND_APPARATUS) {
    IApparatus* apparatus = location ? location->FindApparatus(name) : nullptr;
    if (!apparatus) {
      Platform::System::LogTagged("Ingredient", "%s: dependant appliance %s not found", GetName(), name);
      return;
    }
    apparatus->SetUpgradeLevel(level, force);
    // The save takes the level the appliance reports after the call, not the one asked for, as the
    // appliance decides itself whether to follow. A found appliance implies a location, so only
    // the block needs a test.
    if (block)
      CatchUpSavedEntry(*m_pGameData, block->apparatus, location->GetApparatusIndex(name),
                        apparatus->GetUpgradeLevel(), "apparatus", name);
  } else if (dependant.kind == SIngredientDependant::KIND_INGREDIENT) {
    CIngredient* ingredient = location ? location->FindIngredient(name) : nullptr;
    if (!ingredient) {
      Platform::System::LogTagged("Ingredient", "%s: dependant ingredient %s not found", GetName(), name);
      return;
    }
    ingredient->SetUpgradeLevel(level, force);
    if (block)
      CatchUpSavedIngredient(*m_pGameData, location->GetIngredientIndex(name), level, name);
  }
}

void CIngredient::UpdateKitchenPercentage()
{
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  ILocationData* location = m_pGameData->GetLocationData();
  if (!block || !location)
    return;
  float sum = 0.0f;
  // Ingredients without a current record add nothing to the sum.
  for (CIngredient* ingredient : location->GetIngredients())
    if (ingredient->m_pCurrentUpgrade)
      sum += float(ingredient->m_pCurrentUpgrade->IncomeCoins);
  const float lo = block->baseIngredientIncome;
  const float hi = block->bestIngredientIncome;
  // Equal sums leave no range to place the kitchen in.
  if (lo > 0.0f && hi > 0.0f && hi != lo)
    block->infoPercent = (sum - lo) / (hi - lo) * 100.0f;
}

bool CIngredient::MatchesLevel(const IObject* object) const
{
  const int level = GetPropertyIngredientUpgrade(object);
  // An object marked -1 suits every level. One marked 0 matches while there is no current record,
  // since the level then reads as 0.
  return level == -1 || level == GetUpgradeLevel();
}

void CIngredient::AddUpgradeEffect(IObject* object)
{
  const char* state = object ? object->GetStringPropertyValue("IngredientState") : nullptr;
  // The type test is what permits the static_cast to CEffectObject in UpdateUpgradeEffects and
  // PlayUpgradeEffects. A null object leaves state null, so the test stops before object is used.
  if (state && std::strcmp(state, "GetsUpgraded") == 0 && object->GetTypeID() == Ulmara::Layout::OBJECT_EFFECT)
    m_upgradeEffects.push_back(object);
}

void CIngredient::MarkUpgradeEffects()
{
  // Hides the whole list first, so that effects of a level just left do not stay visible beside
  // the matching ones.
  for (IObject* object : m_upgradeEffects)
    object->SetVisible(false);
  ForMatchingEffects([](IObject* object) { object->SetVisible(true); });
}

bool CIngredient::IsRestaurantLoaded() const
{
  ILocationData* location = m_pGameData->GetLocationData();
  return location && location->IsLoaded();
}

// The level is compared anew for each object at the time of the call; no set of matching effects
// is kept between calls.
template <class F>
void CIngredient::ForMatchingEffects(F f) const
{
  for (IObject* object : m_upgradeEffects)
    if (MatchesLevel(object))
      f(object);
}

void CIngredient::ReleaseUpgradeEffects()
{
  // While the restaurant is not loaded, neither visibility nor resources are touched.
  // RequestUpgradeEffects has the same guard.
  if (!IsRestaurantLoaded())
    return;
  MarkUpgradeEffects();
  ForMatchingEffects([](IObject* object) { ReleaseObjectResource(object, true, false); });
}

void CIngredient::RequestUpgradeEffects()
{
  if (!IsRestaurantLoaded())
    return;
  MarkUpgradeEffects();
  ForMatchingEffects([](IObject* object) { RequestObjectResource(object); });
}

void CIngredient::UpdateUpgradeEffects(float dt)
{
  ForMatchingEffects([dt](IObject* object) {
    if (auto* emitter = static_cast<Ulmara::Layout::CEffectObject*>(object)->GetEmitter())
      emitter->Update(dt);
  });
  // Cleared even if no effect matched or none had an emitter, so PlayUpgradeEffects does nothing
  // until the flag is set again.
  m_bEffectPending = false;
}

void CIngredient::PlayUpgradeEffects()
{
  // Playing does not clear the flag itself; UpdateUpgradeEffects does.
  if (!m_bEffectPending)
    return;
  ForMatchingEffects([](IObject* object) {
    if (auto* emitter = static_cast<Ulmara::Layout::CEffectObject*>(object)->GetEmitter())
      emitter->Play();
  });
}

int CLoc18WoodIngredient::GetLevelRatio(int level, int) const
{
  // The sign is tested before the cast, as a negative level would turn into a huge index. A speed
  // of 0 marks a level without one and must not be divided by.
  if (level < 0 || size_t(level) >= m_burnSpeeds.size() || m_burnSpeeds[size_t(level)] == 0.0f)
    return 0;
  // Both values were scaled by 0.01, which cancels out: a gain of 50 and a speed of 20 give 2.5,
  // returned as 2.
  return int(m_fTemperatureGain / m_burnSpeeds[size_t(level)]);
}

void CLoc18WoodIngredient::ParseXML(const XMLElement* element)
{
  // Has to run first, since it finds the m_iHighestLevel that sizes the table below.
  CIngredient::ParseXML(element);
  if (const char* gain = element->Attribute("TemperatureGain"); gain && *gain)
    m_fTemperatureGain = float(Xml::Int(element, "TemperatureGain")) * 0.01f;
  // One slot for each level from 0 to the highest. m_iHighestLevel starts at 0 and only rises
  // while parsing, so there is at least one slot; assign also wipes speeds of an earlier parse.
  m_burnSpeeds.assign(size_t(m_iHighestLevel) + 1, 0.0f);
  const XMLElement* speeds = element->FirstChildElement("BurnSpeeds");
  // Child elements are taken whatever their name; only their attributes count.
  for (const XMLElement* e = speeds ? speeds->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    const char* speed = e->Attribute("BurnSpeed");
    if (!speed || !*speed)
      continue;
    const int level = Xml::Int(e, "Level");
    // With a highest level of 3 the table has slots 0 to 3, so level 4 is logged and skipped
    // rather than written past the end.
    if (level < 0 || level > m_iHighestLevel) {
      Platform::System::LogTagged("Ingredient", "%s: BurnSpeed of Level %d ignored", GetName(), level);
      continue;
    }
    // Text that does not start with a number converts to 0, which GetLevelRatio treats like a
    // level without a speed.
    m_burnSpeeds[size_t(level)] = float(std::strtod(speed, nullptr)) * 0.01f;
  }
}

} // namespace Ovenfly
