/*
 * Starts a level by turning its XML file into the restaurant's live state: star targets,
 * difficulty, customers with their requests, appliance breakdowns and music. StartLevel drives the
 * sequence: GetLevelFile requests and parses the file, LoadLevelFile fills the CLocationData and
 * its m_level, ReleaseLevelFile gives the resource back, and the remaining calls work on the
 * result. Unknown customer types, dishes and appliances are logged and skipped, so a partly wrong
 * file still loads, while too many customers is fatal. The file name depends on the active
 * challenge and the current location, so neither may change between request and release.
 */
#include <cstring>
#include <string>

#include <tinyxml2.h>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovKitchenFit.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovLocationLoader.h"
#include "Src/Game/ovMusicPlayer.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;

// Must equal what GetTypeID gives for Spine objects; CustomerLook passes over all other kinds.
constexpr int kSpineKind = 9;
// Customers of one level, extra ones included. Each clones its Spine object,
// so a file above this is refused before any is built; real levels hold a
// few dozen.
constexpr int kMaxLevelCustomers = 500;

// The format must hold exactly one %s. A missing XML attribute arrives here as null and is printed
// as "(null)", since passing null to %s is undefined.
void LevelFileLog(const char* format, const char* name)
{
  Platform::System::LogTagged("LevelFile", format, name ? name : "(null)");
}

// The five difficulty multipliers; an element without `Value` reads 0.
struct SDifficulty {
  float tip = 1.0f, tipTime = 1.0f, exitTime = 1.0f, delay = 1.0f, xpRate = 1.0f;

  void Read(const XMLElement* difficulty)
  {
    const std::pair<const char*, float*> fields[] = {{"TipMultiplier", &tip},
                                                     {"TipTimeMultiplier", &tipTime},
                                                     {"ExitTimeMultiplier", &exitTime},
                                                     {"DelayMultiplier", &delay},
                                                     {"XPRateMultiplier", &xpRate}};
    // A multiplier whose element is absent keeps its default of 1. With only a TipMultiplier of 2
    // in the file, tip becomes 2 and the other four stay 1.
    for (const auto& [name, value] : fields)
      if (const XMLElement* element = difficulty->FirstChildElement(name))
        *value = Xml::Float(element, "Value");
  }
};

// The first difficulty whose experience range holds the reference level; a
// `MaxXpLevel` of 0 or less leaves the range open upwards.
SDifficulty ChooseDifficulty(const XMLElement* level, int reference)
{
  SDifficulty difficulty;
  // The lower bound is inclusive and the upper one exclusive: with MinXpLevel 5 and MaxXpLevel 10,
  // levels 5 to 9 match and 10 falls through to a later entry. File order decides between
  // overlapping ranges, and if none matches all multipliers stay 1.
  for (const XMLElement* e = level->FirstChildElement("CustomDifficulty"); e;
       e = e->NextSiblingElement("CustomDifficulty")) {
    const int lo = Xml::Int(e, "MinXpLevel");
    const int hi = Xml::Int(e, "MaxXpLevel");
    if (lo <= reference && (hi <= 0 || reference < hi)) {
      difficulty.Read(e);
      break;
    }
  }
  return difficulty;
}

// The Spine object a customer of the type is drawn with: the first one
// without an occasion, replaced by the last one of the current occasion.
const Ulmara::Layout::IObject* CustomerLook(const SCustomerType& type, const char* occasion)
{
  // Stays null when the layout holds no Spine object, or only ones for other occasions. A plain
  // object found after a matching occasional one does not replace it, so the order of the two in
  // the layout makes no difference.
  const Ulmara::Layout::IObject* look = nullptr;
  bool plainFound = false;
  if (!type.layout || !type.layout->GetRoot())
    return nullptr;
  for (const Ulmara::Layout::IObject* object : type.layout->GetRoot()->GetChildren()) {
    if (object->GetTypeID() != kSpineKind)
      continue;
    const char* value = object->GetStringPropertyValue("Occasion");
    if (!value || !*value) {
      if (!plainFound) {
        plainFound = true;
        if (!look)
          look = object;
      }
    } else if (occasion && std::strcmp(value, occasion) == 0) {
      look = object;
    }
  }
  return look;
}

// Compares pointers, not names, and keeps the order in which dishes were first added.
void AddOnce(std::vector<CDish*>& dishes, CDish* dish)
{
  for (CDish* known : dishes)
    if (known == dish)
      return;
  dishes.push_back(dish);
}

// Gives a random delay from MinDelay to MaxDelay, both ends possible, because the masked random
// number runs from 0 to 32767. With 10 and 20, a draw of 0 gives 10 and 32767 gives 20. An equal
// or reversed range gives MinDelay without drawing a number.
float BreakdownTime(const XMLElement* e)
{
  const float lo = Xml::Float(e, "MinDelay");
  const float hi = Xml::Float(e, "MaxDelay");
  if (hi <= lo)
    return lo;
  return lo + float(Random() & 0x7fff) * (hi - lo) / 32767.0f;
}

} // namespace

bool CGameData::StartLevel(int level)
{
  auto* location = dynamic_cast<CLocationData*>(m_pLocationData);
  if (location)
    location->ResetCustomers();
  if (location)
    location->SetCurrentLevelNr(level);
  // Runs before the file is fetched, so it has already happened when a missing or unreadable file
  // makes the start return false.
  SaveCurrentLevel();
  tinyxml2::XMLDocument* document = GetLevelFile(level);
  if (!document)
    return false;
  LoadLevelFile(level, document);
  // Comes before the location check so that the request made by GetLevelFile is given back even
  // when there is no location to fill.
  ReleaseLevelFile(level);
  if (!location)
    return false;
  // LoadLevelFile resets the level state and clears the customer queues, so these steps have to
  // follow it.
  location->ApplyInteriorBonuses();
  location->ComputeLevelTime();
  SaveIngredientUpgrades(false);
  SetSaveDirty();
  location->PlaceCustomers();
  return true;
}

namespace {

// The restaurant's kitchen as built; null before it is.
const Ulmara::Layout::CLayout2D* KitchenLayout(const CLocationData& location)
{
  // The cast gives null both for no resource and for one of another kind.
  const auto* resource = dynamic_cast<const Ulmara::CResourceLayout2D*>(location.m_pLayoutResource);
  return resource ? resource->GetLayout() : nullptr;
}

// Level 7 in location 2 gives "Level_07_Loc02", or "ChallengeLevel_07_Loc02" while a challenge is
// active.
std::string LevelFileName(CGameData& game, int level)
{
  IChallengeManager* challenges = game.GetChallengeManager();
  const bool challenge = challenges && challenges->IsChallengeActive();
  std::string name;
  FormatString(name, "%sLevel_%02d_Loc%02d", challenge ? "Challenge" : "", level, game.m_iCurrentLocation);
  return name;
}

} // namespace

tinyxml2::XMLDocument* CGameData::GetLevelFile(int level)
{
  const std::string name = LevelFileName(*this, level);
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name.c_str()));
  if (!file) {
    LevelFileLog("%s is not registered", name.c_str());
    return nullptr;
  }
  // The file is needed at once, so a document that is not there yet is loaded now rather than
  // waited for. It belongs to the resource: callers read it before ReleaseLevelFile and do not
  // delete it.
  RequestResource(file);
  if (!file->GetDocument())
    LoadRequestedResourcesNow();
  tinyxml2::XMLDocument* document = file->GetDocument();
  if (!document || document->Error() || !document->FirstChildElement()) {
    LevelFileLog("%s could not be read", name.c_str());
    return nullptr;
  }
  return document;
}

void CGameData::ReleaseLevelFile(int level)
{
  const std::string name = LevelFileName(*this, level);
  if (Ulmara::CResourceBase* file = FindResource(name.c_str()))
    ReleaseResource(file);
}

void CGameData::LoadLevelFile(int level, tinyxml2::XMLDocument* document)
{
  auto* location = dynamic_cast<CLocationData*>(m_pLocationData);
  const XMLElement* root = document ? document->FirstChildElement() : nullptr;
  if (!location || !root)
    return;
  SLevelState& state = location->m_level;
  location->ResetLevelState();

  // The star marks count only as a pair; if either is 0 or absent, both are stored as 0 and
  // starMarksSet is false.
  const float low = Xml::Float(root, "StarLowPosition");
  const float medium = Xml::Float(root, "StarMedPosition");
  state.starMarksSet = low != 0.0f && medium != 0.0f;
  state.starLowPosition = state.starMarksSet ? low : 0.0f;
  state.starMedPosition = state.starMarksSet ? medium : 0.0f;
  state.TargetLow = Xml::Int(root, "TargetLow");
  state.TargetMedium = Xml::Int(root, "TargetMedium");
  state.TargetHigh = Xml::Int(root, "TargetHigh");
  state.levelNumber = level;
  // Sent once the targets and level number are filled in, but before the bonus coins, difficulty
  // and customers of this level are.
  if (state.dispatcher)
    state.dispatcher->Send(int(EUserEventType::LevelTargetsSet));

  state.levelBonusCoins = 0;
  for (const auto& [entry, coins] : location->m_levelEntries)
    if (entry == level) {
      state.levelBonusCoins = coins;
      break;
    }
  location->UnlockApparatusesUpToLevel(level);
  location->CollectItemOutputs();

  // A restaurant's difficulty follows the experience level of its first start.
  SLocationSave* block = GetCurrentLocationSave();
  // The stored level is reused on later starts, so the difficulty does not shift as the player
  // gains experience. In level start mode nothing is stored and the reference stays at 0 or below,
  // which matches only ranges whose MinXpLevel is that low.
  int reference = block ? int(block->customDifficultyXPLevel) : 0;
  auto* loader = dynamic_cast<CLocationLoader*>(m_pRestaurantLoader);
  if (block && reference <= 0 && !(loader && loader->m_bLevelStartMode)) {
    reference = m_pSaveData->xpLevel;
    block->customDifficultyXPLevel = float(reference);
    SetSaveDirty();
  }

  if (const XMLElement* bias = root->FirstChildElement("Bias")) {
    state.TimeInSeconds = Xml::Float(bias, "TimeInSeconds");
    state.TimeMultiplier = Xml::Float(bias, "TimeMultiplier");
  }
  const SDifficulty difficulty = ChooseDifficulty(root, reference);
  location->m_fLevelXPRate = difficulty.xpRate;

  location->ClearCustomerQueues();
  state.levelDishes.clear();
  location->m_iExtraCustomersAdded = 0;
  // With a refillable heap, the first dish with a limited component becomes the first request of
  // each customer, ahead of those in the file, and the first of the level's dishes.
  CDish* cupcake = nullptr;
  if (IApparatus* heap = location->FindCupcakeHeap(); heap && heap->IsRefillable())
    for (CDish* dish : location->GetDishes())
      if (dish->m_bHasLimitedComponent) {
        cupcake = dish;
        AddOnce(state.levelDishes, dish);
        break;
      }

  const XMLElement* sequence = root->FirstChildElement("Sequence");
  if (!sequence)
    LevelFileLog("level file of level %s has no Sequence", std::to_string(level).c_str());
  // Counting stops at one past the limit, which is enough to refuse the file. A missing Sequence
  // leaves the count at 0 and the rest of the level still loads.
  int customers = 0;
  for (const XMLElement* e = sequence ? sequence->FirstChildElement("Customer") : nullptr;
       e && customers <= kMaxLevelCustomers; e = e->NextSiblingElement("Customer"))
    ++customers;
  if (customers > kMaxLevelCustomers)
    ZARN_FATAL("%s: more than %d customers", LevelFileName(*this, level).c_str(), kMaxLevelCustomers);
  int index = 0;
  Xml::ForEachChild(sequence, "Customer", [&](const XMLElement* e) {
    const char* typeName = e->Attribute("Type");
    SCustomerType* type = nullptr;
    // If two types share a name, the last one is taken.
    for (SCustomerType* known : location->GetCustomerTypes())
      if (typeName && known->name == typeName)
        type = known;
    if (!type) {
      LevelFileLog("customer type %s is not in the restaurant; customer skipped", typeName);
      return;
    }
    // The index advances only for customers that are built, so skipped ones leave no gap: with the
    // second of three unknown, the others get 0 and 1.
    auto customer = std::make_unique<CCustomer>(index++, type);
    if (cupcake)
      customer->AddRequest(cupcake);
    customer->m_sCharacterName = type->name;
    customer->m_iEnterPos = Xml::Int(e, "EnterPos");
    customer->m_bExtraCustomer = e->BoolAttribute("ExtraCustomer");
    // Base and working values start out equal, both already scaled: a Delay of 8 with a
    // DelayMultiplier of 1.5 gives 12 in each.
    customer->m_fBaseDelay = customer->m_fWaitDelay = Xml::Float(e, "Delay") * difficulty.delay;
    customer->m_fBaseTipTime = customer->m_fTipTime = Xml::Float(e, "TipTime") * difficulty.tipTime;
    customer->m_fBaseExitTime = customer->m_fExitTime = Xml::Float(e, "ExitTime") * difficulty.exitTime;
    customer->m_fBaseMaxTip = customer->m_fMaxTip = Xml::Float(e, "MaxTip") * difficulty.tip;
    if (const Ulmara::Layout::IObject* look = CustomerLook(*type, GetFirstOccasionName())) {
      // Each customer gets a copy, so fitting it to the kitchen leaves the type's shared object
      // unscaled for the next one.
      Ulmara::Layout::IObject* own = look->Clone();
      // The guest walks in the kitchen, drawn at the scale it was fitted to.
      FitKitchenObject(own, FittedLayoutScale(KitchenLayout(*location)));
      customer->AttachSpine(own, location->m_pGameData ? location->m_pGameData->GetRestaurantUI() : nullptr);
    } else
      LevelFileLog("customer type %s has no Spine object to be drawn with", typeName);
    Xml::ForEachChild(e, "Request", [&](const XMLElement* request) {
      const char* dishName = request->Attribute("Name");
      const int dishIndex = location->GetDishIndex(dishName);
      CDish* dish = location->FindDish(dishName);
      if (dishIndex < 0 || !dish) {
        LevelFileLog("requested dish %s is not in the restaurant; request skipped", dishName);
        return;
      }
      customer->AddRequest(dish);
      AddOnce(state.levelDishes, dish);
    });
    (customer->m_bExtraCustomer ? location->m_extraCustomers : location->m_levelCustomers)
        .push_back(std::move(customer));
  });

  if (m_pTutorialsManager)
    m_pTutorialsManager->LoadLevelTutorials();
  // Clears what the previous level left on the appliances; this must come before the restore and
  // the Events below, which set these fields again.
  for (IApparatus* apparatus : location->GetApparatusList()) {
    apparatus->m_bCanBreak = false;
    apparatus->m_iRepairState = IApparatus::REPAIR_SAFE;
  }
  // Has to run before the Events are read, because they check IsBroken and do not arm an appliance
  // that is already broken.
  RestoreBrokenAppliances();

  if (const XMLElement* events = root->FirstChildElement("Events")) {
    Xml::ForEachChild(events, "Break", [&](const XMLElement* e) {
      const char* name = e->Attribute("Apparatus");
      IApparatus* apparatus = location->FindApparatus(name);
      if (!apparatus) {
        LevelFileLog("appliance %s is not in the restaurant; breakdown skipped", name);
        return;
      }
      apparatus->AcquireRepairmanResources();
      apparatus->m_fBreakDelay = BreakdownTime(e);
      // An appliance in automatic mode, or one without breakdown parts, is never left armed, even
      // when the file lists a breakdown for it.
      if (apparatus->IsAutomaticModeOn()) {
        apparatus->m_bCanBreak = false;
        apparatus->m_iRepairState = IApparatus::REPAIR_SAFE;
      } else {
        if (!apparatus->IsBroken())
          apparatus->m_iRepairState = IApparatus::REPAIR_ARMED;
        apparatus->m_bCanBreak = apparatus->HasBreakdownParts();
        if (!apparatus->m_bCanBreak)
          apparatus->m_iRepairState = IApparatus::REPAIR_SAFE;
      }
      apparatus->m_fWorkedTime = 0.0f;
    });
  } else {
    // Without Events the repairman can only be needed for a breakage carried over. The first
    // broken appliance acquires his resources; if none is broken, all appliances release theirs.
    IApparatus* broken = nullptr;
    for (IApparatus* apparatus : location->GetApparatusList())
      if (!broken && apparatus->IsBroken())
        broken = apparatus;
    if (broken)
      broken->AcquireRepairmanResources();
    else
      for (IApparatus* apparatus : location->GetApparatusList())
        apparatus->ReleaseRepairmanResources();
  }

  if (m_pMusicPlayer) {
    // Emptied first so that tracks of an earlier level do not stay in the list.
    m_pMusicPlayer->ClearLevelPlaylist();
    Xml::ForEachChild(root->FirstChildElement("MusicPlaylist"), "Music", [this](const XMLElement* e) {
      m_pMusicPlayer->AddLevelTrack(e->Attribute("Name"));
    });
  }
}

} // namespace Ovenfly
