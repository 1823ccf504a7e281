/*
 * Keeps a restaurant's apparatus, ingredients, dishes and customer types and answers lookups by
 * name, save index or base ingredient. The constructor registers this object and its interior data
 * with the event dispatcher; the destructor unregisters them and then deletes the loaded objects
 * through ClearFileData. m_activeApparatus is a second view of m_apparatus that holds the bought
 * items and owns nothing, so it has to be rebuilt when purchases change. The cupcake queries
 * search that view anew on each call, while discounts and offers go to the full list.
 */
#include "Src/Game/ovLocationData.h"

#include <cmath>
#include <cstring>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovApparatusModel.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovLocationBackground.h"
#include "Src/Game/ovLockedTableApparatusItem.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovRestaurantParts.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

// For lists that own their items. Clearing the list lets ClearFileData run again, as it does in
// the destructor, without deleting anything twice.
template <class T>
void DeleteAll(std::vector<T*>& list)
{
  for (T* item : list)
    delete item;
  list.clear();
}

// A missing name finds nothing, not an item without a name.
template <class T>
T* FindByName(const std::vector<T*>& list, const char* name)
{
  for (T* item : list)
    if (name && Is(item->GetName(), name))
      return item;
  return nullptr;
}

// Recognised by kind and count limit, not by name, so a heap with unlimited portions doesn't
// qualify.
bool IsCupcakeHeap(const IApparatus* apparatus)
{
  return apparatus->m_iKind == IApparatus::KIND_HEAP && apparatus->IsCountLimited();
}

IApparatus* FirstCupcakeHeap(const std::vector<IApparatus*>& list)
{
  for (IApparatus* apparatus : list)
    if (IsCupcakeHeap(apparatus))
      return apparatus;
  return nullptr;
}

} // namespace

// m_pCoinsEffects and m_pNodes point at members of this very object, so they hold only while it
// stays in place.
CLocationData::CLocationData(CGameData* gameData) : m_pGameData(gameData), m_pCoinsEffects(&m_coinsEffects), m_pNodes(&m_nodes)
{
  m_interior.m_pGameData = gameData;
  if (IRestaurantUIParts* ui = gameData ? gameData->GetRestaurantUI() : nullptr)
    for (auto& renderer : m_customersRenderers)
      renderer = ui->MakeCustomersLayer();
  Ulmara::CEventDispatcher* dispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  // Kept so that the destructor can unregister without going through the game data; it is stored
  // even when null, which tells the destructor that there is nothing to undo.
  m_level.dispatcher = dispatcher;
  if (!dispatcher)
    return;
  for (int id : CEnvironmentData::kEvents)
    dispatcher->AddHandler(&m_interior, id);
  for (int id : kEvents)
    dispatcher->AddHandler(this, id);
}

CLocationData::~CLocationData()
{
  // Handlers go first, so no event can reach this object while its lists are being deleted.
  if (Ulmara::CEventDispatcher* dispatcher = m_level.dispatcher) {
    dispatcher->RemoveHandler(this);
    dispatcher->RemoveHandler(&m_interior);
  }
  m_fLevelXPRate = 1.0f;
  // What the files made goes with the restaurant data, cleared or not.
  ClearFileData();
  m_level.levelDishes.clear();
}

void CLocationData::ClearFileData()
{
  // The active list and the alternatives point to objects deleted below, so they are emptied
  // before their targets go.
  m_activeApparatus.clear();
  m_startingHeaps.clear();
  m_alternatives.clear();
  m_levelEntries.clear();
  m_moodTimes.clear();
  DeleteAll(m_apparatus);
  DeleteAll(m_dishes);
  DeleteAll(m_ingredients);
  DeleteAll(m_customerTypes);
  m_apparatusIndices.Clear();
  m_ingredientIndices.Clear();
  m_dishIndices.Clear();
}

CIngredient* CLocationData::FindIngredient(const char* name) const { return FindByName(m_ingredients, name); }

// Own and alternative names are compared in one pass, so an earlier item's alternative name wins
// over a later item's own name. FindActiveApparatus compares own names only.
IApparatus* CLocationData::FindApparatus(const char* name) const
{
  for (IApparatus* apparatus : m_apparatus)
    if (name && (Is(apparatus->GetName(), name) ||
                 (!apparatus->m_sAlternativeName.empty() && Is(apparatus->m_sAlternativeName.c_str(), name))))
      return apparatus;
  return nullptr;
}

IApparatus* CLocationData::FindActiveApparatus(const char* name) const { return FindByName(m_activeApparatus, name); }

IApparatus* CLocationData::FindApparatusByIngredient(const CIngredient* ingredient) const
{
  // Without this check a null ingredient would match the first apparatus that has no base
  // ingredient.
  if (ingredient)
    for (IApparatus* apparatus : m_apparatus)
      if (apparatus->GetBaseIngredient() == ingredient)
        return apparatus;
  return nullptr;
}

// Skips hidden apparatus, which FindApparatusByIngredient still returns.
IApparatus* CLocationData::FindActiveApparatusByIngredient(const CIngredient* ingredient) const
{
  if (ingredient)
    for (IApparatus* apparatus : m_activeApparatus)
      if (apparatus->GetBaseIngredient() == ingredient && !apparatus->m_bHidden)
        return apparatus;
  return nullptr;
}

CIngredient* CLocationData::GetIngredientAt(int saveIndex) const
{
  // A save index is not a position in m_ingredients: it is turned into a name first, and the name
  // is then searched for.
  return FindIngredient(m_ingredientIndices.NameAt(saveIndex));
}

IApparatus* CLocationData::GetApparatusAt(int saveIndex) const
{
  return FindApparatus(m_apparatusIndices.NameAt(saveIndex));
}

CDish* CLocationData::FindDish(const char* name) const { return FindByName(m_dishes, name); }

// Unlike the other name lookups, a miss stops the program, so callers get no null to handle.
SCustomerType* CLocationData::FindCustomerType(const char* name) const
{
  for (SCustomerType* type : m_customerTypes)
    if (name && Is(type->name.c_str(), name))
      return type;
  ZARN_FATAL("Couldn't find %s type character layout", name ? name : "(null)");
}

SCustomerType* CLocationData::GetAlternative(const SCustomerType* type) const
{
  // Compares the type's address, not its name, and the first matching pair wins.
  for (const auto& [from, to] : m_alternatives)
    if (from == type)
      return to;
  ZARN_FATAL("Alternative for %s not found\n", type ? type->name.c_str() : "(null)");
}

void CLocationData::AddCustomerType(const char* name, const char* layout, bool manga, bool moustache, bool child,
                                    bool woman)
{
  // The type's sounds and looks are found in its layout.
  auto* resource = dynamic_cast<Ulmara::CResourceLayout2D*>(FindResource(layout));
  if (!resource)
    Platform::System::LogTagged("Restaurant", "layout %s of customer type %s is not registered",
                                layout ? layout : "(null)", name ? name : "(null)");
  // A type whose layout isn't registered is still added, with a null layout, so that
  // FindCustomerType finds it.
  auto* type = new SCustomerType(name, layout, resource ? resource->GetLayout() : nullptr);
  type->Manga = manga;
  type->Moustache = moustache;
  type->Child = child;
  type->Woman = woman;
  m_customerTypes.push_back(type);
}

// Sees bought heaps only, as of the last RebuildActiveApparatusList; FindAnyCupcakeHeap also finds
// one that is not bought yet.
IApparatus* CLocationData::FindCupcakeHeap() const { return FirstCupcakeHeap(m_activeApparatus); }

IApparatus* CLocationData::FindAnyCupcakeHeap() const { return FirstCupcakeHeap(m_apparatus); }

void CLocationData::RefreshRefillButton()
{
  if (m_pRefillButton)
    m_pRefillButton->Rebuild();
}

void CLocationData::SetRefillButtonVisible(bool visible)
{
  if (m_pRefillButton)
    m_pRefillButton->SetVisible(visible);
}

bool CLocationData::IsCupcakeHeapEmpty() const
{
  const IApparatus* heap = FindCupcakeHeap();
  // A missing heap doesn't count as empty, although GetCupcakeCount returns 0 for it as well.
  return heap && heap->m_bBought && heap->GetPortionCount() == 0;
}

int CLocationData::GetCupcakeCount() const
{
  const IApparatus* heap = FindCupcakeHeap();
  return heap ? heap->GetPortionCount() : 0;
}

int CLocationData::GetCupcakeRefillPrice() const
{
  const IApparatus* heap = FindCupcakeHeap();
  CIngredient* ingredient = heap ? heap->GetBaseIngredient() : nullptr;
  if (!ingredient || !m_pGameData)
    return 0;
  // The refill is chosen by the ingredient's current upgrade level; a level without one costs 0
  // gems.
  const SCupcakesRefill* refill = m_pGameData->FindCupcakesRefill(ingredient->GetUpgradeLevel());
  int price = refill ? refill->costGems : 0;
  if (ingredient->HasNextLevelDiscount()) {
    const SIngredientUpgrade* current = ingredient->GetCurrentUpgrade();
    // An ingredient without a current upgrade takes its discount from the first one.
    const SIngredientUpgrade* next =
        current ? ingredient->FindUpgrade(current->Level + 1) : ingredient->GetFirstUpgrade();
    const int percent = next->discountPercent > 0 ? next->discountPercent : 0;
    // Rounds down: 15 gems at 10 percent off are 90 * 15 * 0.01 = 13.5, so 13. A negative
    // percentage was raised to 0 above and leaves the price undiscounted.
    price = int(std::floor((100 - percent) * price * 0.01));
  }
  return price;
}

bool CLocationData::IsApparatusAutomaticOn(const IApparatus* apparatus) const
{
  SLocationSave* block = m_pGameData ? m_pGameData->GetCurrentLocationSave() : nullptr;
  if (!apparatus || !block)
    return false;
  const int index = GetApparatusIndex(apparatus->GetName());
  // The first entry with this save index decides, and just the automatic-mode bit of its flags is
  // tested.
  for (const SApparatusSave& entry : block->apparatus)
    if (entry.saveIndex == index)
      return (entry.flags[0] & SAutomaticPart::kAutomaticMode) != 0;
  return false;
}

int CLocationData::GetLocationNr() const { return m_pGameData ? m_pGameData->m_iCurrentLocation : 0; }

bool CLocationData::IsChallengeActive() const
{
  IChallengeManager* challenges = m_pGameData ? m_pGameData->GetChallengeManager() : nullptr;
  return challenges && challenges->IsChallengeActive();
}

void CLocationData::SetCurrentLevelNr(int level)
{
  if (IsChallengeActive())
    m_iChallengeLevelNr = level;
  else
    m_iLevelNr = level;
  // The highest level only grows: replaying level 5 after reaching 12 leaves it at 12.
  if (m_iHighestLevel < level)
    m_iHighestLevel = level;
}

int CLocationData::GetLastOpenLevelNr() const
{
  // The game data needs no check of its own here, since IsChallengeActive is true only with game
  // data and a challenge manager present.
  return IsChallengeActive() ? m_pGameData->GetChallengeManager()->GetNextLevelNumber() : m_iHighestLevel;
}

// Must run again after m_bBought changes. It keeps the order of m_apparatus, which the searches
// that return the first match depend on.
void CLocationData::RebuildActiveApparatusList()
{
  m_activeApparatus.clear();
  for (IApparatus* apparatus : m_apparatus) {
    if (!apparatus->m_bBought)
      continue;
    m_activeApparatus.push_back(apparatus);
    // The flag is only ever set here; an ingredient whose apparatus drops out of the list keeps
    // it.
    if (CIngredient* base = apparatus->GetBaseIngredient())
      base->m_bAvailable = true;
  }
}

void CLocationData::SetApparatusEnabled(bool enabled, IApparatus* apparatus, int place)
{
  // A null apparatus stands for all active ones.
  for (IApparatus* active : m_activeApparatus)
    if (!apparatus || active == apparatus)
      active->SetEnabled(enabled, place);
}

void CLocationData::SetApparatusDiscount(int percent, const char* name, int level)
{
  // Here a null name means every apparatus, whereas in the Find methods it matches nothing.
  for (IApparatus* apparatus : m_apparatus)
    if (!name || Is(apparatus->GetName(), name))
      apparatus->SetDiscount(percent, level);
}

void CLocationData::SetIngredientDiscount(int percent, const char* name, int level)
{
  for (CIngredient* ingredient : m_ingredients)
    if (!name || Is(ingredient->GetName(), name))
      ingredient->SetDiscount(percent, level);
}

void CLocationData::SetApparatusItemOffer(const char* name, int level, int coins, int gems)
{
  // An offer needs a name, and only the first apparatus bearing it gets the new price.
  for (IApparatus* apparatus : m_apparatus)
    if (name && Is(apparatus->GetName(), name)) {
      apparatus->SetNewPrice(level, coins, gems);
      return;
    }
}

} // namespace Ovenfly
