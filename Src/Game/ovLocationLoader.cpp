/*
 * Loads a restaurant in steps that the caller polls. LoadLevel returns false until its resources
 * have arrived: LoadResources waits for the restaurant's files, ParseFiles turns them into
 * location data and queues more, and a second round fetches the customer configurations before the
 * level starts. Member flags record the step reached, so repeated calls do not redo finished work.
 * Parsing order matters, because later files look up objects by name that earlier ones created,
 * and saved states are laid over the files' starting values. LoadInterior shares the first step
 * but reads its own file.
 */
#include "Src/Game/ovLocationLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tinyxml2.h>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovLevelParts.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Game/ovUpgradeRecord.h"
#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {
namespace {

using tinyxml2::XMLElement;

// Upgrade steps and best values in the save block are counted up to this level; higher levels add
// nothing to them.
constexpr int kTopCountedLevel = 3;
// Levels and challenge levels index the block's per-level tables.
constexpr int kMaxLevelCount = kLevelsPerLocation;
// Passes null through, so nested look-ups such as Child(Child(e, "UpgradeList"), "Upgrade") need
// no check at each depth.
const XMLElement* Child(const XMLElement* parent, const char* name)
{
  return parent ? parent->FirstChildElement(name) : nullptr;
}

// The format gets a single string argument, so it may hold one %s and no other placeholder.
void Warn(const char* format, const char* name)
{
  Platform::System::LogTagged("Restaurant", format, name ? name : "(null)");
}

// The root element of a loaded restaurant file; a missing one is reported
// and read as empty.
const XMLElement* FileRoot(const std::string& name)
{
  // The file must have been loaded beforehand: an absent resource, one of another type, one not
  // loaded yet and one with a parse error all end as null.
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name.c_str()));
  tinyxml2::XMLDocument* document = file && file->IsLoaded() ? file->GetDocument() : nullptr;
  const XMLElement* root = document && !document->Error() ? document->FirstChildElement() : nullptr;
  if (!root)
    Warn("%s is missing or unreadable; read as empty", name.c_str());
  return root;
}

// "h:mm:ss" and shorter forms, read from the last piece backwards. Summed
// in double: a file's pieces may pass the range of seconds, which then stops
// at its end.
int ParseDuration(const std::string& text)
{
  // "1:02:03" adds 3 * 1, then 2 * 60, then 1 * 3600, which gives 3723. An empty text gives 0.
  double seconds = 0.0;
  double weight = 1.0;
  size_t end = text.size();
  while (true) {
    // A leading colon, as in ":30", brings end to 0. There end - 1 would wrap round, rfind would
    // find the same colon again and the loop would not finish.
    const size_t colon = end == 0 ? std::string::npos : text.rfind(':', end - 1);
    const size_t begin = colon == std::string::npos ? 0 : colon + 1;
    // Empty and non-numeric pieces read as 0 and are skipped, not multiplied: after very many
    // pieces weight could be infinite, and 0 times infinity is not a number.
    if (const int piece = std::atoi(text.substr(begin, end - begin).c_str()))
      seconds += piece * weight;
    if (colon == std::string::npos)
      return Zarn::SaturatingCast<int>(seconds);
    weight *= 60.0;
    end = colon;
  }
}

// Levels still to climb from the base level: highest level 5 and base level 0 count as 3 steps,
// highest level 2 and base level 0 as 2.
int Steps(const IApparatus& apparatus) { return std::min(apparatus.GetHighestLevel(), kTopCountedLevel) - apparatus.GetBaseLevel(); }

// An ingredient without upgrades counts as level 0.
int BaseLevel(CIngredient& ingredient)
{
  const SIngredientUpgrade* first = ingredient.GetFirstUpgrade();
  return first ? first->Level : 0;
}

int TopLevel(const CIngredient& ingredient) { return std::min(ingredient.m_iHighestLevel, kTopCountedLevel); }

int Income(CIngredient& ingredient, int level)
{
  const SIngredientUpgrade* upgrade = ingredient.FindUpgrade(level);
  return upgrade ? upgrade->IncomeCoins : -1;
}

// A fraction is dropped for each appliance before the sums are made, so 4.9 counts as 4.
int CookTime(const IApparatus& apparatus, int level) { return int(apparatus.GetCookTime(level)); }

} // namespace

CLocationLoader::CLocationLoader(CGameData* gameData, CLocationData* location, IRestaurantParts* parts)
    : m_pGameData(gameData), m_pLocation(location), m_pParts(parts)
{
  // Without parts from the caller the loader makes and owns a set. Parts passed in stay the
  // caller's and must outlive the loader.
  if (!m_pParts) {
    m_pOwnParts = std::make_unique<CLevelParts>(gameData);
    m_pParts = m_pOwnParts.get();
  }
}

// The pattern must hold exactly one integer placeholder: "Dishes_Loc%02d" becomes "Dishes_Loc07"
// in restaurant 7. Results longer than 127 characters are cut.
std::string CLocationLoader::Name(const char* pattern) const
{
  char name[128];
  std::snprintf(name, sizeof name, pattern, m_pGameData->m_iCurrentLocation);
  return name;
}

bool CLocationLoader::IsChallengeActive() const
{
  IChallengeManager* challenges = m_pGameData->GetChallengeManager();
  return challenges && challenges->IsChallengeActive();
}

// IsChallengeActive is true only with a challenge manager present, so the manager can be used here
// without another check.
int CLocationLoader::KeptLevel() const
{
  return IsChallengeActive() ? m_pGameData->GetChallengeManager()->GetNextLevelNumber() : m_pLocation->m_iHighestLevel;
}

void CLocationLoader::QueueLoading() { QueueRequestedResources(); }

// Meant to be called repeatedly: the first call requests, later ones wait for the resource loader
// to fall idle, and once it has returned true it goes on doing so until ResetFlags.
bool CLocationLoader::LoadResources()
{
  if (m_bResourcesLoaded)
    return true;
  if (!m_pLocation)
    return false;
  if (!m_bResourcesRequested) {
    const int kept = KeptLevel();
    // The file before the kept level is held: kept level 5 holds file 4, while kept level 1 has no
    // earlier file and gives 0, which stands for none.
    m_iHeldLevelFile = kept >= 2 ? kept - 1 : 0;
    if (m_iHeldLevelFile)
      m_pParts->AcquireLevelFile(m_iHeldLevelFile);
    // Set so that the following polls only wait; otherwise every poll would request the same
    // resources again.
    m_bResourcesRequested = true;
    m_pParts->LoadLocation();
    RequestResource(FindResource(Name("%02d_LocResourceList").c_str()), true);
    RequestResource(FindResource(Name("Tasks_Loc%02d").c_str()));
    QueueLoading();
  }
  if (!IsResourceLoaderIdle())
    return false;
  m_bResourcesRequested = false;
  m_bResourcesLoaded = true;
  if (!m_pLocation->m_bSkipTasks)
    if (ITasksManager* tasks = m_pGameData->GetTasksManager())
      tasks->LoadTasks(m_pGameData->m_iCurrentLocation);
  // The file can be read only now that loading is finished, and it is released only after
  // UpdateGeneratingCoins has used it. Setting the number to 0 records that none is held any more.
  if (m_iHeldLevelFile) {
    m_pParts->UpdateGeneratingCoins(m_iHeldLevelFile);
    m_pParts->ReleaseLevelFile();
    m_iHeldLevelFile = 0;
  }
  return true;
}

// Call it until it returns true. After that, a further call goes straight to StartLevel, so
// another level of the same restaurant starts without reading the files again.
bool CLocationLoader::LoadLevel(int level)
{
  m_iLevel = level;
  if (!LoadResources())
    return false;
  if (!m_bLevelReady) {
    if (!m_bFilesParsed)
      ParseFiles();
    // Waits first for what ParseFiles queued and, on later calls, for the customer configurations
    // queued below.
    if (!IsResourceLoaderIdle())
      return false;
    if (!m_bSecondPhaseQueued) {
      m_pLocation->m_pCoinsEffects->BindLayout();
      m_pParts->RefreshRefillButton();
      for (IApparatus* apparatus : m_pLocation->GetApparatusList())
        apparatus->RegisterSpineEvents();
      // Must run before the loop below, because it adds the customer types whose configuration
      // files are requested there.
      ParseGameConfig();
      for (SCustomerType* type : m_pLocation->GetCustomerTypes())
        RequestResource(FindResource((type->name + "_Config").c_str()));
      QueueLoading();
      m_bSecondPhaseQueued = true;
      // Returns even if the loader is idle already; the next call checks again and then finishes.
      return false;
    }
    // From here this flag alone keeps the block from running again, so the two flags of the passes
    // can go back to false for the next restaurant.
    m_bLevelReady = true;
    m_bSecondPhaseQueued = false;
    m_bFilesParsed = false;
    m_pLocation->CreateCustomers();
    if (ITutorialsManager* tutorials = m_pGameData->GetTutorialsManager())
      tutorials->LoadLocationTutorials();
    // The configurations must still be held here. The loop after it gives back one request for
    // each type, matching the requests of the second round.
    ParseMoodConfigs();
    for (SCustomerType* type : m_pLocation->GetCustomerTypes())
      ReleaseResource(FindResource((type->name + "_Config").c_str()));
  }
  int start = m_iLevel;
  // A level of -1 asks for the current one, which is kept separately for challenges and for
  // ordinary levels.
  if (start == -1)
    start = IsChallengeActive() ? m_pLocation->m_iChallengeLevelNr : m_pLocation->m_iLevelNr;
  m_pParts->StartLevel(start);
  return true;
}

void CLocationLoader::ParseFiles()
{
  m_bFilesParsed = true;
  // A restaurant read before and not cleared since would be read twice.
  if (m_pLocation->m_bBuilt)
    m_pLocation->Clear();
  // Runs whether or not a restaurant had been built, so the parsers below, which append to the
  // location's lists, start on empty ones.
  m_pLocation->ClearFileData();
  // Dishes look up their ingredients by name, and the restaurant file refers to ingredients and
  // appliances, so both must exist by then. The saved states come after that file so that saved
  // levels replace the starting ones.
  ParseIngredients();
  ParseDishes();
  ParseEquipment();
  ParseRestaurantFile();
  RestoreIngredientStates();
  RestoreApparatusStates();
  // A machine bought in an earlier session drives its appliances again
  // before their places are made.
  if (ISpecialOfferMachines* machines = m_pGameData->GetSpecialOfferMachines()) {
    machines->Load(m_pGameData->m_iCurrentLocation);
    machines->AttachToCurrentLocation();
  }
  RequestCustomerLayouts();
  for (IApparatus* apparatus : m_pLocation->GetApparatusList())
    apparatus->CreateItemNodes();
  m_pLocation->BuildFromLayout();
  m_pLocation->RequestResources();
  m_pLocation->RebuildActiveApparatusList();
  // The restore step only noted the level in m_iStoredLevel. It is applied here, after the nodes
  // and the layout have been built and the active list is up to date.
  for (IApparatus* apparatus : m_pLocation->GetApparatusList())
    if (apparatus->m_bAvailable)
      apparatus->SetUpgradeLevel(apparatus->m_iStoredLevel, true);
  // Reads the current upgrade levels, so it has to follow the loop that applies them.
  ComputeUpgradeTotals();
  if (ITasksManager* tasks = m_pGameData->GetTasksManager())
    tasks->RecountRestaurantStats();
  for (CIngredient* ingredient : m_pLocation->GetIngredients())
    ingredient->RequestUpgradeEffects();
  // Else a cover would stay over an upgrade bought in an earlier session.
  m_pLocation->HideCoversOfReachedUpgrades();
  m_pLocation->m_pCoinsEffects->RequestLayoutResource();
  QueueLoading();
}

// Polled like LoadLevel. The interior is read once, and further calls return true without touching
// it until ResetFlags.
bool CLocationLoader::LoadInterior()
{
  if (!LoadResources())
    return false;
  if (!m_bInteriorLoaded) {
    // ParseInterior appends items and adds to the upgrade total, so old contents would otherwise
    // be counted along with the new.
    m_pLocation->m_interior.Reset();
    ParseInterior();
    m_pLocation->m_interior.RefreshItemNames();
    m_pParts->PrepareInteriorScreen();
    m_pParts->RequestInteriorResources();
    m_pParts->RecomputeInteriorBonuses();
    if (ITasksManager* tasks = m_pGameData->GetTasksManager())
      tasks->Refresh();
    m_bInteriorLoaded = true;
  }
  return true;
}

// Sends the next LoadLevel back to requesting files and the next LoadInterior back to reading the
// interior, and gives back the customer layouts.
void CLocationLoader::ResetFlags()
{
  m_bInteriorLoaded = false;
  m_bResourcesLoaded = false;
  m_bLevelReady = false;
  m_bInteriorScreenFlag = false;
  m_bResourcesRequested = false;
  m_bFilesParsed = false;
  m_iLevel = 1;
  ReleaseCustomerLayouts();
}

void CLocationLoader::ParseIngredients()
{
  int index = 0;
  Xml::ForEachChild(FileRoot(Name("Ingredients_Loc%02d")), "Ingredient", [&](const XMLElement* e) {
    const char* name = e->Attribute("Name");
    const char* nameId = e->Attribute("NameID");
    const bool limited = e->BoolAttribute("Limited");
    const bool isItem = e->BoolAttribute("IsItem");
    const char* type = e->Attribute("Type");
    CIngredient* ingredient = nullptr;
    if (!type)
      ingredient = new CIngredient(name, nameId, limited, isItem, m_pGameData);
    else if (std::strcmp(type, "Loc18WoodIngredient") == 0)
      ingredient = new CLoc18WoodIngredient(name, nameId, limited, isItem, m_pGameData);
    // The number is taken before the type is checked, so a skipped ingredient still uses one up.
    // If the second of three is skipped, the third keeps index 2 and save entries still point to
    // it.
    const int saveIndex = index++;
    if (!ingredient) {
      Warn("Ingredient of unknown Type %s skipped", type);
      return;
    }
    m_pLocation->m_ingredientIndices.Insert(saveIndex, name);
    ingredient->ParseXML(e);
    m_pLocation->AddIngredient(ingredient);
    ingredient->SelectFirstUpgrade();
  });

  float lo = 0.0f;
  float hi = 0.0f;
  int steps = 0;
  // Sums the income of every ingredient at its base level and at its top counted level. An
  // ingredient from level 1 to 3 adds 2 steps.
  for (CIngredient* ingredient : m_pLocation->GetIngredients()) {
    const int base = BaseLevel(*ingredient);
    const int top = TopLevel(*ingredient);
    lo += float(Income(*ingredient, base));
    hi += float(Income(*ingredient, top));
    steps += top - base;
  }
  if (SLocationSave* block = m_pGameData->GetCurrentLocationSave()) {
    block->baseIngredientIncome = lo;
    block->bestIngredientIncome = hi;
    // A first count over all ingredients. ComputeUpgradeTotals later replaces it with the count
    // for the kitchen upgrade list.
    block->ingredientUpgradeSteps = steps;
    m_pGameData->SetSaveDirty();
  }
}

void CLocationLoader::ParseDishes()
{
  int index = 0;
  Xml::ForEachChild(FileRoot(Name("Dishes_Loc%02d")), "Dish", [&](const XMLElement* e) {
    const char* name = e->Attribute("Name");
    auto* dish = new CDish(name, e->Attribute("Type"));
    m_pLocation->m_dishIndices.Insert(index++, name);
    const int preparation = ItemConditionFromPreparation(e->Attribute("Preparation"));
    // Only grilled and baked are kept on the dish; any other preparation leaves the dish's own
    // default in place.
    if (preparation == ITEM_CONDITION_GRILLED || preparation == ITEM_CONDITION_BAKED)
      dish->m_ePreparation = preparation;
    Xml::ForEachChild(e, "Ingredient", [&](const XMLElement* c) {
      CIngredient* ingredient = m_pLocation->FindIngredient(c->Attribute("Name"));
      // A bad component is dropped alone. The dish itself is still added below, with the
      // components that could be read.
      if (!ingredient) {
        Warn("Dish component %s is no ingredient; skipped", c->Attribute("Name"));
        return;
      }
      const char* condition = c->Attribute("Preparation");
      if (!condition) {
        Warn("Dish component %s has no Preparation; skipped", c->Attribute("Name"));
        return;
      }
      SItemRecord record;
      record.item = ingredient;
      record.condition = ItemConditionFromPreparation(condition);
      record.order = Xml::Int(c, "Order");
      const int typeId = Xml::Int(c, "TypeID");
      // A TypeID of 0 is stored as -1.
      record.typeId = typeId == 0 ? -1 : typeId;
      dish->m_components.push_back(record);
      // One limited component is enough to mark the whole dish.
      if (ingredient->m_bLimited)
        dish->m_bHasLimitedComponent = true;
    });
    m_pLocation->AddDish(dish);
  });
}

// Not in the unnamed namespace, so other sources can share it. ParseEquipment sets it back to 0
// before it reads an equipment file.
int g_iDishTableCursor = 0;

void CLocationLoader::ParseEquipment()
{
  int index = 0;
  g_iDishTableCursor = 0;
  Xml::ForEachChild(FileRoot(Name("Equipment_Loc%02d")), "Apparatus", [&](const XMLElement* e) {
    const char* name = e->Attribute("Name");
    const char* nameId = e->Attribute("NameID");
    // Every element takes a number, including special parts and appliances skipped further down,
    // so the indices follow the file and not the list of appliances made.
    m_pLocation->m_apparatusIndices.Insert(index++, name);
    if (!e->BoolAttribute("Special")) {
      const SApparatusFactoryEntry* row = FindApparatusFactoryEntry(e->Attribute("Type"));
      IApparatus* apparatus =
          row && row->create ? row->create(name, nameId, row->kind, m_pGameData, m_pGameData->GetDispatcher())
                            : nullptr;
      if (!apparatus) {
        Warn("Appliance of unknown Type %s skipped", e->Attribute("Type"));
        return;
      }
      apparatus->ParseEquipmentXML(e);
      m_pLocation->AddApparatus(apparatus);
      return;
    }
    const char* parentName = e->Attribute("Parent");
    if (!parentName)
      return;
    // Only appliances added so far can be found, so the parent has to stand before its automatic
    // part in the file.
    IApparatus* parent = m_pLocation->FindApparatus(parentName);
    if (!parent) {
      Warn("Automatic part of unknown appliance %s skipped", parentName);
      return;
    }
    SAutomaticPart* part = parent->AttachAutomaticPart(name, nameId);
    // Just the first Upgrade element is read. A count of 0 or less leaves the part's own place
    // count, and one above kMaxPlaceCount is fatal.
    const int places = Xml::Int(Child(Child(e, "UpgradeList"), "Upgrade"), "PlaceCount");
    if (places > kMaxPlaceCount)
      ZARN_FATAL("%s: %s has PlaceCount %d, more than %d", Name("Equipment_Loc%02d").c_str(), name ? name : "(null)",
                 places, kMaxPlaceCount);
    if (places > 0)
      part->levelRecord->PlaceCount = places;
    part->levelRecord->hidePlaceCount = e->BoolAttribute("HidePlaceCountInKitchen");
    part->levelRecord->hidePreparationTime = e->BoolAttribute("HidePreparationTimeInKitchen");
  });
  m_pGameData->SetSaveDirty();
}

void CLocationLoader::ParseRestaurantFile()
{
  const XMLElement* root = FileRoot(Name("Loc%02d"));
  ParseStartingEquipment(Child(root, "StartingEquipment"));
  if (const XMLElement* count = Child(root, "LevelCount"); count && count->GetText()) {
    const int levels = std::atoi(count->GetText());
    // Levels index tables of fixed size in the save block, so a count outside the range is brought
    // to the nearest end: -3 becomes 0.
    m_pLocation->m_iLevelCount = std::clamp(levels, 0, kMaxLevelCount);
    if (m_pLocation->m_iLevelCount != levels)
      Platform::System::LogTagged("Restaurant", "%s: LevelCount %d outside 0 to %d; using %d", Name("Loc%02d").c_str(),
                                  levels, kMaxLevelCount, m_pLocation->m_iLevelCount);
  } else
    Warn("%s has no LevelCount; the restaurant has no levels", Name("Loc%02d").c_str());
  ParseNewEquipment(Child(root, "NewEquipment"));
  Xml::ForEachChild(Child(root, "LevelBonus"), "Bonus", [&](const XMLElement* e) {
    m_pLocation->m_levelEntries.emplace_back(Xml::Int(e, "Level"), Xml::Int(e, "BonusCoins"));
  });
  // The rows belong to the loader, not to the location, so ClearFileData does not empty them.
  m_kitchenUpgradeRows.clear();
  const XMLElement* list = Child(root, "KitchenUpgradeList");
  // Walks all children in one pass, because reading appliances and ingredients separately by name
  // would lose their common order in the file.
  for (const XMLElement* e = list ? list->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("Name");
    if (std::strcmp(e->Name(), "Apparatus") == 0)
      m_kitchenUpgradeRows.push_back({name ? name : "", SKitchenUpgradeRow::KIND_APPARATUS});
    else if (std::strcmp(e->Name(), "Ingredient") == 0)
      m_kitchenUpgradeRows.push_back({name ? name : "", SKitchenUpgradeRow::KIND_INGREDIENT});
  }
}

void CLocationLoader::ParseStartingEquipment(const XMLElement* element)
{
  Xml::ForEachChild(element, "Apparatus", [&](const XMLElement* e) {
    IApparatus* apparatus = m_pLocation->FindApparatus(e->Attribute("Name"));
    if (!apparatus) {
      Warn("Starting appliance %s is unknown; skipped", e->Attribute("Name"));
      return;
    }
    // Starting heaps are listed on their own as well as being made available.
    if (apparatus->IsRefillableHeap())
      m_pLocation->m_startingHeaps.push_back(apparatus);
    apparatus->SetAvailable(true);
  });
  Xml::ForEachChild(element, "Ingredient", [&](const XMLElement* e) {
    CIngredient* ingredient = m_pLocation->FindIngredient(e->Attribute("Name"));
    if (!ingredient) {
      Warn("Starting ingredient %s is unknown; skipped", e->Attribute("Name"));
      return;
    }
    // This is only the starting level; RestoreIngredientStates runs later and sets the saved one
    // over it.
    ingredient->SetUpgradeLevel(Xml::Int(e, "Level"), false);
  });
}

void CLocationLoader::ParseNewEquipment(const XMLElement* element)
{
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  // The save block's highest level is preferred; the location's value serves when there is no
  // block.
  const int highest = block ? block->highestLevel : m_pLocation->m_iHighestLevel;
  Xml::ForEachChild(element, "Apparatus", [&](const XMLElement* e) {
    IApparatus* apparatus = m_pLocation->FindApparatus(e->Attribute("Name"));
    if (!apparatus) {
      Warn("New appliance %s is unknown; skipped", e->Attribute("Name"));
      return;
    }
    const int unlockLevel = Xml::Int(e, "LevelNr");
    // Set before the level check, so appliances that stay locked know their unlock level too.
    apparatus->SetUnlockLevel(unlockLevel);
    // The unlock level itself counts as reached: with a highest level of 4, an appliance for level
    // 4 becomes available and one for level 5 stays locked.
    if (unlockLevel > highest)
      return;
    apparatus->SetAvailable(true);
    const int index = m_pLocation->GetApparatusIndex(apparatus->GetName());
    // An entry in the save block shows that the heap was recorded before, so the first refill is
    // not given a second time.
    const bool saved = block && std::any_of(std::begin(block->apparatus), std::end(block->apparatus),
                                            [index](const SApparatusSave& entry) { return entry.saveIndex == index; });
    if (apparatus->IsRefillableHeap() && !saved)
      GiftCupcakeHeap(apparatus);
  });
}

// A refillable heap the player reached comes with its first refill.
void CLocationLoader::GiftCupcakeHeap(IApparatus* heap)
{
  CIngredient* base = heap->GetBaseIngredient();
  // Only a heap with a limited base ingredient gets portions, and a negative refill is taken as 0.
  if (base && base->m_bLimited)
    heap->SetCupcakeCounts(std::max(0, m_pGameData->GetCupcakesRefill(1).refill));
  heap->SetUpgradeLevel(base ? base->GetUpgradeLevel() : 0, false);
  m_pLocation->RebuildActiveApparatusList();
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block)
    return;
  // RestoreApparatusStates runs later in the same pass and takes the heap's count from this field,
  // so the gift must be stored here to survive it.
  block->cupcakes = heap->GetPortionCount();
  m_pGameData->SetSaveDirty();
  IServerManager* server = m_pGameData->GetServerManager();
  if (!server || !server->IsWalletLoggedIn())
    return;
  const int index = m_pLocation->GetApparatusIndex(heap->GetName());
  SApparatusSave* entry = nullptr;
  // An entry with the heap's own index wins over a free one, and otherwise the first free one (-1)
  // is used. With entries 3, -1, 7, -1, index 7 ends on the third and index 5 on the second.
  for (SApparatusSave& candidate : block->apparatus)
    if (candidate.saveIndex == index || (!entry && candidate.saveIndex == -1))
      entry = &candidate;
  // If the table has neither a matching nor a free entry, nothing is recorded, but the purchase is
  // still sent.
  if (entry) {
    entry->saveIndex = index;
    entry->level = heap->GetUpgradeLevel();
    entry->baseLevel = heap->GetBaseLevel();
    entry->bought = heap->m_bBought;
    entry->shown = !heap->m_bBought && heap->m_bShown;
    m_pGameData->SetSaveDirty();
  }
  server->SendPurchaseItem(m_pGameData->m_iCurrentLocation, "apparatus", heap->GetName(), heap->GetUpgradeLevel());
}

void CLocationLoader::ParseInterior()
{
  float tips = 0.0f;
  float tipTime = 0.0f;
  float exitTime = 0.0f;
  int extraCustomers = 0;
  int steps = 0;
  int saveIndex = 1;
  CEnvironmentData& interior = m_pLocation->m_interior;
  Xml::ForEachChild(Child(FileRoot(Name("Environment_Loc%02d")), "UpgradableItems"), "Item", [&](const XMLElement* e) {
    auto item = std::make_unique<CEnvironmentItemData>(e->Attribute("Name"), e->Attribute("NameID"),
                                                       e->Attribute("Type"));
    // A missing, zero or negative count means one place.
    const int places = std::max(1, Xml::Int(e, "PlaceCount"));
    if (places > kMaxPlaceCount)
      ZARN_FATAL("%s: %s has PlaceCount %d, more than %d", Name("Environment_Loc%02d").c_str(),
                 e->Attribute("Name") ? e->Attribute("Name") : "(null)", places, kMaxPlaceCount);
    item->m_iPlaceCount = places;
    item->m_iSaveIndex = saveIndex;
    // Each place takes a save number of its own: an item with 3 places that starts at 1 uses 1 to
    // 3, and the next item starts at 4.
    saveIndex += places;
    Xml::ForEachChild(e, "Upgrade", [&](const XMLElement* u) {
      SEnvUpgrade upgrade;
      upgrade.level = Xml::Int(u, "Level");
      upgrade.costCoins = upgrade.fileCostCoins = Xml::Int(u, "CostCoins");
      upgrade.costGems = upgrade.fileCostGems = Xml::Int(u, "CostGems");
      upgrade.rewardXP = Xml::Int(u, "RewardXP");
      upgrade.finishCostCoins = Xml::Int(u, "FinishCostCoins");
      upgrade.finishCostGems = Xml::Int(u, "FinishCostGems");
      upgrade.duration = ParseDuration(Xml::Text(u, "UpgradeDuration"));
      // Each place is upgraded separately, so 4 places with levels 1 to 3 make 12 steps. A fourth
      // level would add none.
      if (upgrade.level <= kTopCountedLevel)
        steps += places;
      // The totals take the bonuses of the top counted level alone; those of lower levels are kept
      // on the item but not added up.
      const bool top = upgrade.level == kTopCountedLevel;
      Xml::ForEachChild(u, "Bonus", [&](const XMLElement* b) {
        const std::string type = Xml::Text(b, "Type");
        SEnvBonus bonus;
        if (type == "ExtraClient") {
          bonus = {SEnvBonus::EXTRA_CLIENT, float(Xml::Int(b, "Value"))};
          // Extra customers count once for an item, whatever its number of places, whereas the
          // other bonuses below are multiplied by it.
          if (top)
            extraCustomers += Xml::Int(b, "Value");
        } else if (type == "TipsIncrease" || type == "ExitTimeIncrease" || type == "TipTimeIncrease") {
          const float value = Xml::Float(b, "Value");
          const int kind = type == "TipsIncrease"       ? SEnvBonus::TIPS_INCREASE
                           : type == "ExitTimeIncrease" ? SEnvBonus::EXIT_TIME_INCREASE
                                                        : SEnvBonus::TIP_TIME_INCREASE;
          bonus = {kind, value};
          // Picks the running sum for the kind by reference. A tips bonus of 0.5 on an item with 4
          // places adds 2.0 to tips.
          float& total = kind == SEnvBonus::TIPS_INCREASE ? tips : kind == SEnvBonus::EXIT_TIME_INCREASE ? exitTime : tipTime;
          if (top)
            total += value * float(places);
        } else {
          Warn("Interior bonus of unknown Type %s skipped", type.c_str());
          // Leaves out this bonus only; the upgrade and its other bonuses are kept.
          return;
        }
        upgrade.bonuses.push_back(bonus);
      });
      item->m_upgrades.push_back(std::move(upgrade));
    });
    // Counts every level in the file, also those above the top counted one, unlike steps. It must
    // come before the item is moved away on the next line.
    interior.m_iUpgradeTotal += places * int(item->m_upgrades.size());
    interior.AddItem(std::move(item));
  });
  if (SLocationSave* block = m_pGameData->GetCurrentLocationSave()) {
    block->totalTipsBonus = tips;
    block->totalTipTimeBonus = tipTime;
    block->totalExitTimeBonus = exitTime;
    block->envUpgradeSteps = steps;
    block->totalExtraCustomers = extraCustomers;
    m_pGameData->SetSaveDirty();
  }
}

void CLocationLoader::ParseGameConfig()
{
  const XMLElement* root = RequireXmlDocument(kGameConfig)->FirstChildElement();
  const int location = m_pGameData->m_iCurrentLocation;
  m_pLocation->m_fWinLoseCoinsEffectDelay = Xml::Float(root, "WinLoseCoinsEffectDelay");
  // The first rate for this restaurant wins. Without a match the location keeps the rate it had.
  bool rateFound = false;
  Xml::ForEachChild(Child(root, "XPRates"), "Rate", [&](const XMLElement* e) {
    if (!rateFound && Xml::Int(e, "Location") == location) {
      m_pLocation->m_fRestaurantXPRate = Xml::Float(e, "XPRate");
      rateFound = true;
    }
  });
  Xml::ForEachChild(Child(root, "CustomerTypes"), "Customer", [&](const XMLElement* e) {
    m_pLocation->AddCustomerType(e->Attribute("Name"), e->Attribute("Layout"), e->BoolAttribute("Manga"),
                                 e->BoolAttribute("Moustache"), e->BoolAttribute("Child"), e->BoolAttribute("Woman"));
  });
  // Both names must belong to types added by the loop above, since FindCustomerType is fatal for
  // an unknown one.
  Xml::ForEachChild(Child(root, "CustomerAlternatives"), "Customer", [&](const XMLElement* e) {
    m_pLocation->m_alternatives.emplace_back(m_pLocation->FindCustomerType(e->Attribute("Name")),
                                             m_pLocation->FindCustomerType(e->Attribute("Alternative")));
  });
  const XMLElement* moods = Child(root, "CustomerMoods");
  m_pLocation->m_fDishTimeIncrement = Xml::Float(moods, "DishTimeIncrement");
  Xml::ForEachChild(moods, "Mood", [&](const XMLElement* e) {
    const int mood = MoodFromName(e->Attribute("Name"));
    if (!mood) {
      Warn("Customer mood %s is unknown; skipped", e->Attribute("Name"));
      return;
    }
    // Inserting at the front reverses the file's order: moods listed as A, B, C are stored as C,
    // B, A.
    m_pLocation->m_moodTimes.insert(m_pLocation->m_moodTimes.begin(),
                                    SMoodTime{mood, Xml::Float(e, "MinTime"), Xml::Float(e, "MaxTime")});
  });
  bool priceFound = false;
  Xml::ForEachChild(Child(root, "CupcakeUnlockPrice"), "Price", [&](const XMLElement* e) {
    if (priceFound || Xml::Int(e, "Location") != location)
      return;
    priceFound = true;
    // The price goes to every refillable heap of the restaurant, and only the first entry for this
    // location is used.
    for (IApparatus* apparatus : m_pLocation->GetApparatusList())
      if (apparatus->IsRefillableHeap()) {
        apparatus->m_iCupcakeUnlockCoins = Xml::Int(e, "CostCoins");
        apparatus->m_iCupcakeUnlockGems = Xml::Int(e, "CostGems");
      }
  });
}

// Reads the configuration directly, because the location's customer types are filled only later,
// by ParseGameConfig. Customers whose layout is not found are passed over.
void CLocationLoader::RequestCustomerLayouts()
{
  Xml::ForEachChild(Child(RequireXmlDocument(kGameConfig)->FirstChildElement(), "CustomerTypes"), "Customer",
          [](const XMLElement* e) {
            if (Ulmara::CResourceBase* layout = FindResource(e->Attribute("Layout")))
              Ulmara::CResourceManager::Request(layout, true);
          });
  m_bCustomerLayoutsRequested = true;
}

// Walks the same list as the request, so each layout requested is released once. The flag makes
// the call do nothing when no request is outstanding.
void CLocationLoader::ReleaseCustomerLayouts()
{
  if (!m_bCustomerLayoutsRequested)
    return;
  Xml::ForEachChild(Child(RequireXmlDocument(kGameConfig)->FirstChildElement(), "CustomerTypes"), "Customer",
          [](const XMLElement* e) {
            if (Ulmara::CResourceBase* layout = FindResource(e->Attribute("Layout")))
              Ulmara::CResourceManager::Release(layout, true);
          });
  m_bCustomerLayoutsRequested = false;
}

void CLocationLoader::ParseMoodConfigs()
{
  auto animations = [](const XMLElement* from, std::vector<std::string>& into) {
    Xml::ForEachChild(from, "Animation", [&](const XMLElement* a) {
      const char* name = a->Attribute("Name");
      // An animation without a name still takes its place as an empty string, so the positions
      // match the file.
      into.push_back(name ? name : "");
    });
  };
  for (SCustomerType* type : m_pLocation->GetCustomerTypes()) {
    const XMLElement* root = FileRoot(type->name + "_Config");
    // A type whose configuration cannot be read keeps the values it has.
    if (!root)
      continue;
    type->blendDuration = Xml::Float(Child(root, "Blend"), "Duration");
    Xml::ForEachChild(Child(root, "Moods"), "Mood", [&](const XMLElement* e) {
      animations(e, type->moodAnimations[MoodFromName(e->Attribute("Name"))]);
    });
    // Downward transitions are filed under the mood they leave, upward ones under the mood they
    // reach.
    Xml::ForEachChild(Child(root, "DownTransitions"), "From", [&](const XMLElement* e) {
      animations(e, type->downTransitions[MoodFromName(e->Attribute("Name"))]);
    });
    Xml::ForEachChild(Child(root, "UpTransitions"), "To", [&](const XMLElement* e) {
      animations(e, type->upTransitions[MoodFromName(e->Attribute("Name"))]);
    });
  }
}

void CLocationLoader::RestoreApparatusStates()
{
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block)
    return;
  for (const SApparatusSave& entry : block->apparatus) {
    // A negative index marks an unused entry. An index with no appliance behind it is skipped as
    // well.
    IApparatus* apparatus = entry.saveIndex >= 0 ? m_pLocation->GetApparatusAt(entry.saveIndex) : nullptr;
    if (!apparatus)
      continue;
    apparatus->m_bShown = entry.shown;
    // Only ever sets the mark: an entry that is not bought does not take it from an appliance that
    // has it already.
    if (entry.bought)
      apparatus->m_bBought = true;
    apparatus->SetAvailable(true);
    // Only noted here, with negative levels taken as 0; ParseFiles applies it once the nodes
    // exist.
    apparatus->m_iStoredLevel = std::max(0, entry.level);
    if (apparatus->IsRefillableHeap())
      if (CIngredient* base = apparatus->GetBaseIngredient(); base && base->m_bLimited)
        apparatus->SetCupcakeCounts(std::max(0, block->cupcakes));
    // Every container, the restaurants' own kinds as well, passes its
    // level on: only containers have children.
    for (IApparatus* child : apparatus->m_children)
      child->m_iStoredLevel = apparatus->m_iStoredLevel;
    // Searches from the top for the highest step that is set: steps 0, 1 and 3 set give 3. With
    // none set the counter is left alone.
    for (int step = 4; step >= 0; --step)
      if (entry.upgradeSteps[step]) {
        apparatus->m_iUpgradeCounter = step;
        break;
      }
  }
}

void CLocationLoader::RestoreIngredientStates()
{
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block)
    return;
  for (const SIngredientSave& entry : block->ingredients) {
    CIngredient* ingredient = entry.saveIndex >= 0 ? m_pLocation->GetIngredientAt(entry.saveIndex) : nullptr;
    if (!ingredient)
      continue;
    // Unlike an appliance's level, an ingredient's is applied at once.
    ingredient->SetUpgradeLevel(entry.level, false);
    ingredient->m_bNewMark = entry.shown;
    if (entry.bought)
      ingredient->m_bAcknowledged = true;
  }
}

void CLocationLoader::ComputeUpgradeTotals()
{
  SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block || !m_pLocation)
    return;
  int apparatusSteps = 0;
  int ingredientSteps = 0;
  int best = 0;
  int base = 0;
  int current = 0;
  for (const SKitchenUpgradeRow& row : m_kitchenUpgradeRows) {
    if (row.kind == SKitchenUpgradeRow::KIND_APPARATUS) {
      IApparatus* apparatus = m_pLocation->FindApparatus(row.name.c_str());
      if (!apparatus) {
        Warn("Kitchen upgrade of unknown appliance %s skipped", row.name.c_str());
        continue;
      }
      const int top = std::min(apparatus->GetHighestLevel(), kTopCountedLevel);
      apparatusSteps += Steps(*apparatus);
      best += CookTime(*apparatus, top);
      base += CookTime(*apparatus, apparatus->GetBaseLevel());
      current += CookTime(*apparatus, apparatus->GetUpgradeLevel());
      // Children shown with their container add their steps, but not their cooking times, to the
      // totals.
      if (apparatus->m_bShowsChildren)
        for (IApparatus* child : apparatus->m_children)
          apparatusSteps += Steps(*child);
      continue;
    }
    CIngredient* ingredient = m_pLocation->FindIngredient(row.name.c_str());
    if (!ingredient) {
      Warn("Kitchen upgrade of unknown ingredient %s skipped", row.name.c_str());
      continue;
    }
    ingredientSteps += TopLevel(*ingredient) - BaseLevel(*ingredient);
    // Things that depend on the ingredient are counted with it, one level deep: dependants of a
    // dependant are not followed.
    for (const SIngredientDependant& dependant : ingredient->m_dependants) {
      const char* name = dependant.name.c_str();
      if (dependant.kind == SIngredientDependant::KIND_APPARATUS) {
        if (IApparatus* apparatus = m_pLocation->FindApparatus(name))
          apparatusSteps += Steps(*apparatus);
      } else if (dependant.kind == SIngredientDependant::KIND_INGREDIENT) {
        if (CIngredient* other = m_pLocation->FindIngredient(name))
          ingredientSteps += TopLevel(*other) - BaseLevel(*other);
      }
    }
  }
  // Fixed corrections for single restaurants, applied to the ingredient count after the list has
  // been summed.
  switch (m_pGameData->m_iCurrentLocation) {
  case 7: case 21: case 24: case 25: case 33: ingredientSteps += 3; break;
  case 22: ingredientSteps -= 27; break;
  default: break;
  }
  block->apparatusUpgradeSteps = apparatusSteps;
  block->ingredientUpgradeSteps = ingredientSteps;
  block->bestCookTime = float(best);
  block->baseCookTime = float(base);
  // Equal bounds leave no range to place the kitchen in.
  if (best > 0 && base > 0 && best != base) {
    // Clamping keeps the result between 0 and 1. With base 20 and best 10, a current sum of 15
    // gives 1 - 5 / 10 = 0.5, while 25 is first brought to 20 and gives 0.
    const float sum = std::clamp(float(current), float(std::min(best, base)), float(std::max(best, base)));
    block->kitchenSpeedProgress = 1.0f - std::fabs(sum - float(best)) / std::fabs(float(base - best));
  }
  m_pGameData->SetSaveDirty();
}

} // namespace Ovenfly
