/*
 * Implements what the kitchen appliance kinds share: reading the equipment entry, upgrade records
 * and prices, level changes, events, hit testing and resets. Parsing fills the outputs and the
 * upgrade records; ApplyUpgradeLevel later makes one record current as m_pcUpgrade, and the level,
 * repair cost and repair time are read through it. Prices of the next step go through
 * GetNextUpgrade. ResetAll restores the level state, then the repair state, then the presentation.
 * Update passes the frame time on to the breakdown, repair button, repairman, effects and
 * automatic part.
 */
#include "Src/Apparatus/ovApparatus.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovRepairman.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;
using Ulmara::Layout::IObject;

void ApparatusWarn(const char* format, const char* a, const char* b = "")
{
  Platform::System::LogTagged("Apparatus", format, a ? a : "(null)", b ? b : "(null)");
}

// Absent or 0 reads as -1.
int PositiveOr(const XMLElement* e, const char* name, int fallback)
{
  const int value = Xml::Int(e, name);
  return value == 0 ? fallback : value;
}

float TimeOr(const XMLElement* e, const char* name)
{
  const float value = Xml::Float(e, name);
  return value == 0.0f ? -1.0f : value;
}

bool HasIngredient(const CDish& dish, const COutputItem* ingredient)
{
  // Components are compared by pointer, so an ingredient of the same name from elsewhere would not
  // count.
  for (const SItemRecord& component : dish.m_components)
    if (component.item == ingredient)
      return true;
  return false;
}

} // namespace

int RandomRange(int lo, int hi)
{
  if (hi <= lo)
    return lo;
  // With lo 2 and hi 5 the remainder by 4 is added to 2, which reaches 5 at most. The check above
  // also keeps the divisor from being 0, as it would be for hi = lo - 1.
  return lo + Random() % (hi - lo + 1);
}

CApparatus::CApparatus(const char* name, const char* nameId, int kind, CGameData* gameData,
                       Ulmara::CEventDispatcher* dispatcher)
    : m_szName(name ? name : ""),
      m_szNameId(nameId ? nameId : ""),
      m_pcGameData(gameData),
      m_pcRepairman(new CRepairman(gameData)),
      m_pcLocationData(gameData ? gameData->GetLocationData() : nullptr),
      m_pcDispatcher(dispatcher)
{
  // Both fields belong to IApparatus, and a member initialiser can name only this class's own
  // fields, so they are assigned here.
  m_iKind = kind;
  m_iRepairState = REPAIR_SAFE;
}

CApparatus::~CApparatus()
{
  // Item nodes, drag node, upgrade records, repair button and repairman are owned and deleted
  // here. Outputs, ingredients and layout parts are only referred to and stay with their owners.
  for (IItemNode* node : m_lItemNodes)
    delete node;
  delete m_pcDragNode;
  for (SApparatusUpgrade* upgrade : m_lUpgrades)
    delete upgrade;
  delete m_pcRepairButton;
  delete m_pcRepairman;
  // Its node refers to this appliance.
  m_automaticPart.reset();
}

void CApparatus::ParseEquipmentXML(const XMLElement* element)
{
  // The base attributes come first because AddOutputDish checks each dish against the base
  // ingredient and its optional flag.
  ParseBaseAttributes(element);
  const XMLElement* outputs = element->FirstChildElement("Output");
  Xml::ForEachChild(outputs, "OutputItem", [&](const XMLElement* e) {
    // An element with both attributes counts as a dish. Unknown names are logged and skipped, so
    // the other outputs still load.
    if (const char* name = e->Attribute("Dish")) {
      AddOutputDish(name);
    } else if (const char* ingredientName = e->Attribute("Ingredient")) {
      CIngredient* ingredient = m_pcLocationData ? m_pcLocationData->FindIngredient(ingredientName) : nullptr;
      if (!ingredient) {
        ApparatusWarn("%s: unknown ingredient %s skipped", GetName(), ingredientName);
        return;
      }
      m_lOutputs.push_back(ingredient);
      m_pcLastOutput = ingredient;
      m_bLastOutputIngredient = 1;
    }
  });
  ParseUpgradeList(element);
}

void CApparatus::ParseBaseAttributes(const XMLElement* element)
{
  m_bSkipSave = element->BoolAttribute("SkipSave");
  m_bBaseIngredientOptional = element->BoolAttribute("BaseIngredientOptional");
  const char* action = element->Attribute("Action");
  if (action && std::strcmp(action, "Click") == 0) {
    m_bClickAction = 1;
    // Only the name is kept here; RefreshVisuals resolves it to m_pcTarget through the restaurant
    // data.
    const char* target = element->Attribute("TargetApparatus");
    m_szTargetName = target ? target : "";
  }
  if (const char* base = element->Attribute("BaseIngredient")) {
    m_pcBaseIngredient = m_pcLocationData ? m_pcLocationData->FindIngredient(base) : nullptr;
    // The base ingredient stays null after this warning, which also turns off the recipe check in
    // AddOutputDish.
    if (!m_pcBaseIngredient)
      ApparatusWarn("%s: unknown base ingredient %s", GetName(), base);
  }
}

CDish* CApparatus::AddOutputDish(const char* name)
{
  // Dishes are looked up on the concrete CLocationData; with no restaurant data, or data of
  // another type, every dish counts as unknown.
  auto* location = dynamic_cast<CLocationData*>(m_pcLocationData);
  CDish* dish = location ? location->FindDish(name) : nullptr;
  if (!dish) {
    ApparatusWarn("%s: unknown dish %s skipped", GetName(), name);
    return nullptr;
  }
  // Kinds 3 and 6 list the dish as an output without becoming its producer. For other kinds, a
  // later appliance with the same dish takes the producer's place.
  if (m_iKind != 3 && m_iKind != 6)
    dish->m_pProducer = this;
  m_pcLastOutput = dish;
  m_lOutputs.push_back(dish);
  m_bLastOutputIngredient = 0;
  // A dish whose recipe lacks the base ingredient stops the game here, unless the entry marks that
  // ingredient as optional.
  if (m_pcBaseIngredient && !m_bBaseIngredientOptional && !HasIngredient(*dish, m_pcBaseIngredient))
    ZARN_FATAL("\nParseEquipmentXML(): %s doesn't exist in %s", m_pcBaseIngredient->GetName(), dish->GetName());
  return dish;
}

void CApparatus::ParseUpgradeList(const XMLElement* element)
{
  // ParseUpgrade is virtual, so a kind that overrides it gets each row of the list.
  Xml::ForEachChild(element->FirstChildElement("UpgradeList"), "Upgrade",
                    [&](const XMLElement* e) { ParseUpgrade(e); });
}

void CApparatus::ParseUpgrade(const XMLElement* e)
{
  auto* upgrade = new SApparatusUpgrade;
  upgrade->Level = Xml::Int(e, "Level");
  upgrade->CostCoins = Xml::Int(e, "CostCoins");
  upgrade->CostGems = Xml::Int(e, "CostGems");
  upgrade->RepairCostCoins = PositiveOr(e, "RepairCostCoins", -1);
  upgrade->count = PositiveOr(e, "Count", -1);
  upgrade->OutputCount = PositiveOr(e, "OutputCount", -1);
  // PlaceCount keeps a 0 as it is, unlike the counts above it, where -1 stands for an absent
  // value.
  upgrade->PlaceCount = Xml::Int(e, "PlaceCount");
  upgrade->RewardXP = Xml::Int(e, "RewardXP");
  upgrade->CookingTime = TimeOr(e, "CookingTime");
  upgrade->BrokenTime = TimeOr(e, "BrokenTime");
  upgrade->BurnTime = TimeOr(e, "BurnTime");
  upgrade->RepairTime = TimeOr(e, "RepairTime");
  upgrade->ActivateTime = TimeOr(e, "ActivateTime");
  upgrade->PreBurnTime = TimeOr(e, "PreBurnTime");
  // No attribute is read for these four values, so they start at -1 like the absent ones above.
  upgrade->ExpirationTime = upgrade->PreExpirationTime = -1.0f;
  upgrade->DiscardCostCoins = upgrade->IncomeCoins = -1;
  upgrade->hidePlaceCount = e->BoolAttribute("HidePlaceCountInKitchen");
  upgrade->hidePreparationTime = e->BoolAttribute("HidePreparationTimeInKitchen");
  // From here on the list owns the record, and the destructor deletes it.
  m_lUpgrades.push_back(upgrade);
  if (upgrade->PlaceCount > kMaxPlaceCount)
    ZARN_FATAL("Equipment_Loc%02d: %s has PlaceCount %d, more than %d", GetLocationNr(), GetName(), upgrade->PlaceCount,
               kMaxPlaceCount);
  // The count starts at 1, so rows without a PlaceCount still leave one place. With a limit of 4,
  // rows of 2, 3 and 6 raise it to 2, 3 and 6, and the last is then cut to 4.
  m_iMaxPlaceCount = std::max(m_iMaxPlaceCount, upgrade->PlaceCount);
  // A container hands its own upgrades on to its children, so the limit is
  // kept here rather than where a kind reads its element.
  if (m_iPlaceLimit > 0 && m_iMaxPlaceCount > m_iPlaceLimit) {
    Platform::System::LogTagged("Apparatus", "%s: PlaceCount %d above %d; using %d places", GetName(), m_iMaxPlaceCount,
                                m_iPlaceLimit, m_iPlaceLimit);
    m_iMaxPlaceCount = m_iPlaceLimit;
  }
  // m_iLevel starts at 10 and sinks to the lowest level listed: rows 0, 1 and 2 leave it at 0.
  // ApplyUpgradeLevel therefore takes that first level only with force.
  m_iLevel = std::min(m_iLevel, upgrade->Level);
  m_iMaxLevel = std::max(m_iMaxLevel, upgrade->Level);
}

// This is the first record in file order, not the lowest level, and the same one GetNextUpgrade
// gives while no record is current.
int CApparatus::GetBaseLevel() const { return m_lUpgrades.empty() ? 0 : m_lUpgrades.front()->Level; }

float CApparatus::GetCookTime(int level) const
{
  const SApparatusUpgrade* upgrade = FindUpgrade(level);
  return upgrade ? upgrade->CookingTime : -1.0f;
}

const SApparatusUpgrade* CApparatus::FindUpgrade(int level) const
{
  for (const SApparatusUpgrade* upgrade : m_lUpgrades)
    if (upgrade->Level == level)
      return upgrade;
  return nullptr;
}

SApparatusUpgrade* CApparatus::FindUpgrade(int level)
{
  return const_cast<SApparatusUpgrade*>(static_cast<const CApparatus*>(this)->FindUpgrade(level));
}

bool CApparatus::ApplyUpgradeLevel(int level, bool force, const std::function<void()>& kindChanges)
{
  // Here m_iLevel becomes -1 while GetUpgradeLevel, which reads the record, gives 0. Any valid
  // level, 0 included, can then be taken without force.
  if (level < 0 || level > m_iMaxLevel) {
    m_pcUpgrade = nullptr;
    m_iLevel = -1;
    return false;
  }
  if (!(m_iLevel < level || force))
    return false;
  // A level missing from the list is refused before anything is released, so the current level
  // stays in place.
  SApparatusUpgrade* upgrade = FindUpgrade(level);
  if (!upgrade)
    return false;
  // The order matters: the release still sees the old level and record, while the acquire below
  // sees the new ones together with the kind's own changes.
  ReleaseResources();
  m_iLevel = level;
  if (level == m_iMaxLevel)
    m_bMaxLevel = true;
  m_pcUpgrade = upgrade;
  if (kindChanges)
    kindChanges();
  AcquireResources();
  return true;
}

bool CApparatus::UpgradeToNextLevel()
{
  if (m_iLevel >= m_iMaxLevel)
    return false;
  // Going through the virtual SetUpgradeLevel lets the kind apply its own changes.
  return SetUpgradeLevel(m_iLevel + 1, false);
}

const SApparatusUpgrade* CApparatus::GetNextUpgrade() const
{
  if (!m_pcUpgrade)
    return m_lUpgrades.empty() ? nullptr : m_lUpgrades.front();
  // The search is by level number, not list position: with rows 0, 1 and 3 and level 1 current,
  // there is no next record.
  return FindUpgrade(m_pcUpgrade->Level + 1);
}

void CApparatus::SetNewPrice(int level, int coins, int gems)
{
  SApparatusUpgrade* upgrade = FindUpgrade(level);
  if (!upgrade)
    ZARN_FATAL("CApparatus::SetNewPrice %d upgrade level doesn't exist", level);
  // Coin and gem discounts are switched on together, even if one of the new prices equals the
  // regular one.
  upgrade->discountedGems = gems;
  upgrade->discountedGemPrice = true;
  // The percentage is derived from the price and rounded up: 150 instead of 200 coins is 25
  // percent, and 200 instead of 300 is 33.3, stored as 34.
  upgrade->newCoinPrice = coins;
  upgrade->percentDiscount = true;
  // A free level has no discount to speak of.
  upgrade->discountPercent =
      upgrade->CostCoins == 0 ? 0 : int(std::ceil((1.0f - float(coins) / float(upgrade->CostCoins)) * 100.0f));
}

void CApparatus::SetDiscount(int percent, int level)
{
  for (SApparatusUpgrade* upgrade : m_lUpgrades) {
    // Level -1 selects every record. Gem prices are not touched by this discount.
    if (level != -1 && upgrade->Level != level)
      continue;
    // The price is rounded up to whole coins: 25 percent off 150 is 112.5, which becomes 113.
    upgrade->newCoinPrice = int(std::ceil((1.0f - float(percent) * 0.01f) * float(upgrade->CostCoins)));
    upgrade->percentDiscount = true;
    upgrade->discountPercent = percent;
  }
}

void CApparatus::ClearDiscounts()
{
  for (SApparatusUpgrade* upgrade : m_lUpgrades) {
    // The price getters read the discounted values only while these flags are set, so the -1
    // stored below is not handed out as a price.
    upgrade->percentDiscount = upgrade->discountedGemPrice = false;
    upgrade->newCoinPrice = upgrade->discountedGems = -1;
    upgrade->discountPercent = 0;
  }
}

bool CApparatus::HasNextLevelDiscount() const { return HasNextLevelCoinDiscount() || HasNextLevelGemDiscount(); }

bool CApparatus::HasNextLevelCoinDiscount() const
{
  const SApparatusUpgrade* next = GetNextUpgrade();
  return next && next->percentDiscount;
}

bool CApparatus::HasNextLevelGemDiscount() const
{
  const SApparatusUpgrade* next = GetNextUpgrade();
  return next && next->discountedGemPrice;
}

int CApparatus::GetNextLevelDiscountPercent() const
{
  const SApparatusUpgrade* next = GetNextUpgrade();
  return next ? next->discountPercent : 0;
}

int CApparatus::GetNextLevelCoinPrice(bool discounted) const
{
  const SApparatusUpgrade* next = GetNextUpgrade();
  if (!next)
    return -1;
  // A caller asking for the discounted price gets the regular one when the next record has no coin
  // discount.
  return discounted && next->percentDiscount ? next->newCoinPrice : next->CostCoins;
}

int CApparatus::GetNextLevelGemPrice(bool discounted) const
{
  const SApparatusUpgrade* next = GetNextUpgrade();
  if (!next)
    return -1;
  return discounted && next->discountedGemPrice ? next->discountedGems : next->CostGems;
}

void CApparatus::SendEvent(int id, Ulmara::CEventArgs* arg)
{
  if (m_pcDispatcher)
    m_pcDispatcher->Send(id, arg);
}

void CApparatus::SendApparatusEvent(EUserEventType id, const COutputItem* item, int place)
{
  SendApparatusEvent(id, item ? item->GetName() : "NoOutput", place);
}

void CApparatus::SendApparatusEvent(EUserEventType id, const char* itemName, int place)
{
  CApparatusArg arg(GetName(), itemName, place);
  SendEvent(int(id), &arg);
}

int CApparatus::GetLocationNr() const { return m_pcGameData ? m_pcGameData->m_iCurrentLocation : 0; }

void CApparatus::AddKitchenCounter(int word, float amount)
{
  SLocationSave* block = m_pcGameData ? m_pcGameData->GetCurrentLocationSave() : nullptr;
  if (!block)
    return;
  // The array order must follow the word numbers: 1344 - 1343 is index 1, kitchenCounter. Another
  // word changes nothing and does not mark the save.
  float* counters[] = {&block->levelStatistic, &block->kitchenCounter, &block->levelStatistic3};
  if (word < 1343 || word > 1345)
    return;
  *counters[word - 1343] += amount;
  m_pcGameData->SetSaveDirty();
}

void CApparatus::ResetTakeMoneyOrder()
{
  if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
    tasks->ResetTakeMoneyOrder();
}

void CApparatus::SetPlacesEnabled(bool enabled, int place)
{
  // Naming the class makes this a non-virtual call. A kind whose SetEnabled leads here would
  // otherwise call itself without end.
  CApparatus::SetEnabled(enabled, place);
  if (place == 0) {
    m_bEnabled = enabled;
    for (IItemNode* node : m_lItemNodes)
      node->SetEnabled(enabled);
    return;
  }
  for (IItemNode* node : m_lItemNodes)
    if (node->GetPlaceNumber() == place) {
      node->SetEnabled(enabled);
      return;
    }
}

void CApparatus::RuleOutBreakdownsWithoutParts()
{
  if (m_pcUpgrade && m_pcRepairButton && m_pcRepairText)
    return;
  // With this flag cleared, ResetForLevel also sets REPAIR_SAFE instead of arming the next
  // breakdown.
  m_bCanBreak = false;
  m_iRepairState = REPAIR_SAFE;
}

bool CApparatus::TapRepairButton(const Vector2& point)
{
  // The button is asked last, so it sees no press once the appliance is repaired.
  if (m_iRepairState == REPAIR_REPAIRED || !m_pcRepairButton || !m_pcRepairButton->OnPointerDown(point))
    return false;
  ResetTakeMoneyOrder();
  return true;
}

void CApparatus::Unlock()
{
  m_bBought = true;
  for (CIngredient* ingredient : m_lProvidedIngredients)
    ingredient->m_bAvailable = true;
}

void CApparatus::SetSelectionRect(const IObject* object)
{
  const Vector2 position = object->GetPosition();
  const Vector2 size = object->GetSize();
  // Absolute halves keep the edges in order for a mirrored object: position (100, 50) with size
  // (-40, 20) gives right 120, bottom 60, left 80 and top 40.
  const float halfW = std::fabs(size.x * 0.5f);
  const float halfH = std::fabs(size.y * 0.5f);
  m_rcSelection[0] = position.x + halfW;
  m_rcSelection[1] = position.y + halfH;
  m_rcSelection[2] = position.x - halfW;
  m_rcSelection[3] = position.y - halfH;
}

bool CApparatus::HitTest(const Vector2& point) const
{
  // Points on the edges count as hits. Until SetSelectionRect runs, all four edges are 2 and only
  // the point (2, 2) hits.
  return m_rcSelection[2] <= point.x && point.x <= m_rcSelection[0] && m_rcSelection[3] <= point.y &&
         point.y <= m_rcSelection[1];
}

bool CApparatus::OnPointerMove(const Vector2& point, IItemNode* /*dragged*/)
{
  if (m_pcRepairButton)
    m_pcRepairButton->OnPointerMove(point);
  // The button follows the pointer, but the base does not claim the move.
  return false;
}

void CApparatus::RefreshVisuals()
{
  if (m_pcRepairText && m_pcUpgrade) {
    if (auto* text = dynamic_cast<Ulmara::Layout::CPlainText*>(m_pcRepairText->GetTextSource()))
      text->SetText(std::to_string(m_pcUpgrade->RepairCostCoins).c_str());
  }
  // Without a current record GetUpgradeLevel gives 0, so parts are then matched against level 0.
  for (IObject* part : m_lLevelParts)
    part->SetVisible(IsPartOfLevel(part, GetUpgradeLevel()));
  RefreshAutomaticItem();
  // The target is looked up again on each refresh; a name that matches no CApparatus leaves it
  // null.
  if (!m_szTargetName.empty() && m_pcLocationData)
    m_pcTarget = dynamic_cast<CApparatus*>(m_pcLocationData->FindApparatus(m_szTargetName.c_str()));
}

void CApparatus::RefreshPresentation()
{
  m_eApparatusState = APPARATUS_STATE_IDLE;
  PresentAutomatic();
  if (IsBroken())
    RefreshRepairButton();
  // The repairman keeps his own copy of the time, so a new level's RepairTime reaches him only
  // through this refresh or another write to that field.
  if (m_pcUpgrade)
    m_pcRepairman->m_fRepairTime = m_pcUpgrade->RepairTime;
  for (IItemNode* node : m_lItemNodes) {
    FillItemOutputs(node->GetItemData());
    node->GetItemData().UpdateAcceptedItems();
  }
}

void CApparatus::Update(const Vector2& /*pointer*/, float dt)
{
  UpdateBreakdown(dt);
  if (m_pcRepairButton)
    m_pcRepairButton->Update(dt);
  m_pcRepairman->Update(dt);
  UpdateEffects(dt);
  UpdateAutomatic(dt);
}

CItemData* CApparatus::FindOutputItem(const char* dishName, int place)
{
  CDish* dish = nullptr;
  // Only dishes are compared, so an ingredient of the same name is passed over, and the type check
  // makes the static_cast below valid.
  for (COutputItem* output : m_lOutputs)
    if (output->m_eOutput == COutputItem::OUTPUT_DISH && std::strcmp(output->GetName(), dishName ? dishName : "") == 0) {
      dish = static_cast<CDish*>(output);
      break;
    }
  if (!dish)
    return nullptr;
  for (IItemNode* node : m_lItemNodes) {
    if (!node->IsShown() || !node->IsEnabled() || node->GetPlaceNumber() != place)
      continue;
    // The dish is put together without cooking: the place is emptied, receives every component of
    // the recipe, has its outputs and accepted items rebuilt, and gets the finished dish as its
    // output last.
    node->Reset();
    CItemData& item = node->GetItemData();
    item.m_held.clear();
    for (const SItemRecord& component : dish->m_components)
      item.AddItem(component);
    FillItemOutputs(item);
    item.UpdateAcceptedItems();
    item.SetOutputItem(dish, false);
    return &item;
  }
  return nullptr;
}

void CApparatus::ResetForLevel()
{
  // Only the current level's row of sound counts is cleared, and a level beyond the table's rows
  // clears none.
  const int row = GetUpgradeLevel() > 0 ? GetUpgradeLevel() : 0;
  if (row < kSoundRows)
    std::fill(std::begin(m_aiSoundCount[row]), std::end(m_aiSoundCount[row]), 0);
  m_bEnabled = true;
  m_bDurationOverride = false;
  m_fDurationOverride = 0.0f;
  m_bIdle = 1;
  m_eApparatusState = APPARATUS_STATE_IDLE;
  ResetAutomatic();
  m_iRepairState = m_bCanBreak ? REPAIR_ARMED : REPAIR_SAFE;
  // Stopping comes before the upgrade effects start; the other way round, the stop could cut them
  // off.
  StopAllEmitters();
  PlayUpgradeEffects();
}

void CApparatus::ResetAll()
{
  // The base's level reset runs even under a kind's own, which follows it.
  CApparatus::ResetForLevel();
  ResetForLevel();
  // The repair state is settled before RefreshPresentation, which updates the repair button only
  // while the appliance is broken.
  ResetRepair();
  RefreshPresentation();
}

} // namespace Ovenfly
