// What each task kind counts and when it completes, by the entry point that
// looks at it.
#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Game/ovApparatusKind.h"
#include "Src/Apparatus/ovApparatusParts.h"
#include "Src/Game/ovCustomerType.h"
#include "Src/Game/ovEnvironmentData.h"
#include "Src/Game/ovEnvironmentItem.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Managers/ovTasksManager.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Game/ovDialogIDs.h"

namespace Ovenfly {

namespace {

// Each name of a ServeAll task owns one slot of m_anCounters, so this must not exceed that array's
// 10 elements.
constexpr int kServeAllNames = 10;
// The assertion pins levelStatistic3 to byte 5380 of the block, so a layout change that moves it
// stops the build. IntWord and FloatWord rely on the same fixed layout.
constexpr int kRestaurantCounterWord = 1345;
static_assert(offsetof(SLocationSave, levelStatistic3) == kRestaurantCounterWord * 4);
// Positions matter in the next two lists: OnBonusChanged uses its keyword as an index here, and
// OnCustomerServed indexes the mood words with moodIndex.
constexpr const char* kInteriorKeywords[] = {"Tips", "TipTime", "ExtraCustomers", "ExitTime"};
constexpr const char* kMoodWords[] = {"Happy", "Content", "Angry", "Raging"};
constexpr const char* kSushi[] = {"SushiSquareSalmon", "SushiSquareAvocado", "SushiSquareTuna", "SushiRoundSalmon",
                                  "SushiRoundAvocado", "SushiRoundTuna",     "SushiRedCaviar"};

// "A|B" gives two names. Text without a bar gives one, and empty text gives a single empty name,
// so the result is never an empty list.
std::vector<std::string> SplitNames(const std::string& text)
{
  std::vector<std::string> names;
  size_t start = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
    names.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  names.push_back(text.substr(start));
  return names;
}

// A null name is compared as an empty string. Repeated names count each time, so "A|A" counts 2
// for A.
int CountEqual(const std::vector<std::string>& names, const char* name)
{
  return int(std::count(names.begin(), names.end(), name ? name : ""));
}

// A block word read as the save lays it out.
int32_t IntWord(const SLocationSave& block, int n)
{
  // Copying the bytes allows a word to be read as either type without casting the pointer to that
  // type. The index counts four-byte words from the start of the block.
  int32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const char*>(&block) + 4 * n, sizeof(value));
  return value;
}
float FloatWord(const SLocationSave& block, int n)
{
  float value = 0.0f;
  std::memcpy(&value, reinterpret_cast<const char*>(&block) + 4 * n, sizeof(value));
  return value;
}

bool IsKind(const IApparatus* apparatus, EApparatusKind kind) { return apparatus->m_iKind == int(kind); }

// Places of a kitchen appliance; none for the other appliance classes.
const std::vector<IItemNode*>& PlacesOf(IApparatus* apparatus)
{
  // Static, because the function returns a reference that must outlive the call.
  static const std::vector<IItemNode*> none;
  auto* kitchen = dynamic_cast<CApparatus*>(apparatus);
  return kitchen ? kitchen->m_lItemNodes : none;
}

const COutputItem* ItemOn(IItemNode* place)
{
  // A hidden place counts as empty even if its data still names an item.
  return place->IsShown() ? place->GetItemData().m_pOutputItem : nullptr;
}

// Duplicates are kept on purpose of counting: a plate holding the same ingredient twice yields its
// name twice. Null data gives an empty list.
std::vector<std::string> HeldNames(const CItemData* data)
{
  std::vector<std::string> names;
  if (data)
    for (const SItemRecord& record : data->m_held)
      if (record.item)
        names.emplace_back(record.item->GetName());
  return names;
}

std::vector<std::string> ComponentNames(const COutputItem* item)
{
  // A null item or one that is not a dish fails the cast and gives no names.
  std::vector<std::string> names;
  if (const auto* dish = dynamic_cast<const CDish*>(item))
    for (const SItemRecord& record : dish->m_components)
      if (record.item)
        names.emplace_back(record.item->GetName());
  return names;
}

int MatchingPairs(const std::vector<std::string>& components, const std::vector<std::string>& names)
{
  // Every component is compared with every listed name. Components A, A, B against names A, B make
  // 3 pairs.
  int pairs = 0;
  for (const std::string& component : components)
    pairs += int(std::count(names.begin(), names.end(), component));
  return pairs;
}

// Hours, minutes and seconds of "HH:MM:SS"; what is not a digit reads 0.
std::array<int, 3> ReadTimeOfDay(const std::string& text)
{
  // Fields are read at fixed positions 0, 3 and 6, so each needs two digits: "09:05:30" gives 9,
  // 5, 30, and "09:05" leaves the seconds at 0.
  std::array<int, 3> parts{};
  for (size_t n = 0; n < 3; ++n)
    for (size_t c = n * 3; c < n * 3 + 2 && c < text.size(); ++c)
      if (text[c] >= '0' && text[c] <= '9')
        parts[n] = parts[n] * 10 + (text[c] - '0');
  return parts;
}

// The zone's offset from UTC in seconds; false for local time.
bool ReadZone(const std::string& tz, int& offset)
{
  if (tz.size() < 4 || tz.compare(0, 3, "GMT") != 0 || (tz[3] != '+' && tz[3] != '-'))
    return false;
  // Parts that are left out stay 0: "GMT+5:30" gives 5*3600 + 30*60 = 19800 seconds, and "GMT-3"
  // gives -10800.
  std::array<int, 3> parts{};
  size_t start = 4;
  for (int& part : parts) {
    if (start > tz.size())
      break;
    const size_t colon = std::min(tz.find(':', start), tz.size());
    const std::string piece = tz.substr(start, colon - start);
    const bool number = !piece.empty() && std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
    part = number ? std::atoi(piece.c_str()) : -1;
    start = colon + 1;
  }
  // An hour above 23, or minutes or seconds above 59, rejects the zone, and the caller then uses
  // local time.
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
    return false;
  offset = (tz[3] == '-' ? -1 : 1) * (parts[0] * 3600 + parts[1] * 60 + parts[2]);
  return true;
}

} // namespace

// Visits matching tasks in table order, completed and ignored ones included; Complete is what
// filters those. The template's body is in this source file, so only code here can use it.
template <class Visit>
void CTasksManager::ForEach(ETaskKind kind, Visit visit)
{
  for (size_t n = 0; n < m_tasks.size(); ++n)
    if (m_tasks[n]->m_eKind == kind)
      visit(*m_tasks[n]);
}

int CTasksManager::CurrentLevelNumber() const { return m_pGameData ? m_pGameData->GetCurrentLevelNr() : 0; }

// Feeds a statistic of the restaurant that is separate from the tasks. The callers decide by
// location number which happening counts: certain dishes in 10, a sauce in 16, arrivals in 8.
void CTasksManager::AddRestaurantCounter()
{
  if (SLocationSave* block = CurrentBlock()) {
    block->levelStatistic3 += 1.0f;
    m_pGameData->SetSaveDirty();
  }
}

void CTasksManager::OnDishMade(const char* dish, COutputItem* item)
{
  const std::string made = dish ? dish : "";
  if (m_pGameData && m_pGameData->m_iCurrentLocation == 10 &&
      std::any_of(std::begin(kSushi), std::end(kSushi), [&](const char* sushi) { return made == sushi; }))
    AddRestaurantCounter();
  ForEach(ETaskKind::Make, [&](STask& task) {
    // Looks at the save block and not at the dish just made, so that dish must already be marked
    // prepared when this runs. Entries with a saveIndex of -1 are skipped.
    if (task.m_sName == "AllPosibleDishes") {
      const SLocationSave* block = CurrentBlock();
      CompleteWhen(task, block && std::all_of(std::begin(block->dishes), std::end(block->dishes),
                                              [](const SDishSave& d) { return d.saveIndex == -1 || d.prepared; }));
    } else if (!task.m_sName.empty() && task.m_sName[0] == '#') {
      // In "#AtOnce:Soup|Salad" the colon is at 7, so the six characters after '#' are compared
      // and "Soup|Salad" is passed on as the list.
      const size_t colon = task.m_sName.find(':');
      if (colon != std::string::npos && task.m_sName.compare(1, colon - 1, "AtOnce") == 0) {
        if (AreDishesAtOnce(task.m_sName.substr(colon + 1)))
          Complete(task);
        else
          SaveProgress();
      }
    } else {
      for (int n = CountEqual(SplitNames(task.m_sName), dish); n > 0; --n) {
        // An expired window is emptied before the dish is counted, so a late dish becomes the
        // first of the next window. With Time 30 and a timer at 31, progress goes to 0 and then to
        // 1.
        if (task.m_nTime > 0 && task.m_fTimer >= float(task.m_nTime)) {
          task.m_fTimer = 0.0f;
          task.m_fProgress = 0.0f;
        }
        Advance(task, 1.0f);
      }
    }
  });
  if (item) {
    const std::vector<std::string> components = ComponentNames(item);
    // Counts components, not dishes: a dish with two Cheese components advances a "Cheese" task by
    // 2.
    ForEach(ETaskKind::MakeWithIngredients, [&](STask& task) {
      for (const std::string& name : SplitNames(task.m_sName))
        for (int n = CountEqual(components, name.c_str()); n > 0; --n)
          Advance(task, 1.0f);
    });
  }
  ForEach(ETaskKind::Combine, [&](STask& task) {
    if (task.m_sName == "Ingredients")
      Advance(task, 1.0f);
  });
}

// Every listed name must lie as a finished dish on a shown place of an active combiner or warmer.
// Only presence is tested, so one dish satisfies a name listed twice.
bool CTasksManager::AreDishesAtOnce(const std::string& list) const
{
  CLocationData* location = Location();
  if (!location)
    return false;
  for (const std::string& name : SplitNames(list)) {
    bool found = false;
    for (IApparatus* apparatus : location->GetActiveApparatus()) {
      if (!IsKind(apparatus, EApparatusKind::Combiner) && !IsKind(apparatus, EApparatusKind::Warmer))
        continue;
      for (IItemNode* place : PlacesOf(apparatus)) {
        const COutputItem* item = ItemOn(place);
        found = found || (item && item->m_eOutput == COutputItem::OUTPUT_DISH && name == item->GetName());
      }
    }
    if (!found)
      return false;
  }
  return true;
}

void CTasksManager::OnDishServed(const char* dish, const CItemData* served)
{
  const std::vector<std::string> components = HeldNames(served);
  if (m_pGameData && m_pGameData->m_iCurrentLocation == 16 && CountEqual(components, "ChiliSauce") > 0)
    AddRestaurantCounter();
  CLocationData* location = Location();
  const CDish* recipe = location && dish ? location->FindDish(dish) : nullptr;
  const bool hotMeal = recipe && recipe->m_eServing == COutputItem::SERVING_HOT_MEAL;
  ForEach(ETaskKind::Serve, [&](STask& task) {
    // This variant depends on the arrival order and is settled in OnLevelEnd.
    if (task.m_sName == "InSuccession")
      return;
    const std::vector<std::string> names = SplitNames(task.m_sName);
    // Timed tasks count in m_anCounters[0] and leave m_fProgress alone, so their count is not
    // saved. A Level below 1 accepts every level.
    if (task.m_nTime > 0) {
      const bool named = CountEqual(names, dish) > 0 &&
                         (task.m_nLevel < 1 || task.m_nLevel == CurrentLevelNumber());
      if (!(task.m_sName == "HotMeal" ? hotMeal : named))
        return;
      // With Time 20 and Size 3, dishes at 5 and 12 seconds count 2. One at 25 restarts the window
      // and counts as 1, and the timer runs from that dish onward.
      if (task.m_fTimer > float(task.m_nTime)) {
        task.RestartWindow();
        task.m_anCounters[0] = 1;
      } else {
        ++task.m_anCounters[0];
      }
      CompleteWhen(task, task.m_anCounters[0] >= task.m_nSize);
    } else if (task.m_sName == "HotMeal") {
      if (hotMeal)
        Advance(task, 1.0f);
    } else {
      // Adds 0 for a dish that is not listed. Tasks named "All" are counted per customer in
      // OnCustomerServed instead.
      Advance(task, float(CountEqual(names, dish)));
    }
  });
  // Without a Time, pairs add to the saved progress. With one, they gather in the counter: at Size
  // 4, two servings of 2 pairs each complete the task if the timer is still below Time.
  ForEach(ETaskKind::ServeWithIngredients, [&](STask& task) {
    const int pairs = MatchingPairs(components, SplitNames(task.m_sName));
    if (task.m_nTime <= 0) {
      Advance(task, float(pairs));
      return;
    }
    task.m_anCounters[0] += pairs;
    if (pairs == 0)
      return;
    if (task.m_fTimer >= float(task.m_nTime)) {
      task.RestartWindow();
      task.m_anCounters[0] = 1;
    } else {
      CompleteWhen(task, task.m_anCounters[0] >= task.m_nSize);
    }
  });
  ForEach(ETaskKind::ServeAll, [&](STask& task) {
    if (task.m_nTime <= 0)
      return;
    std::vector<std::string> names = SplitNames(task.m_sName);
    // More names than counters would index past the end of m_anCounters, so the list is cut before
    // the loop.
    if (names.size() > size_t(kServeAllNames)) {
      Platform::System::LogTagged("Tasks", "task %d lists %zu names; the first %d count", task.m_nId, names.size(),
                                  kServeAllNames);
      names.resize(kServeAllNames);
    }
    bool matched = false;
    for (size_t i = 0; i < names.size(); ++i)
      for (int n = CountEqual(components, names[i].c_str()); n > 0; --n) {
        // Restarting clears the counts of all names and sets the timer to 0, so further matches in
        // this same serving fall into the new window.
        if (task.m_fTimer >= float(task.m_nTime))
          task.RestartWindow();
        ++task.m_anCounters[i];
        matched = true;
      }
    // Every name needs Size servings of its own: for "A|B" with Size 2, counts of 2 and 1 are not
    // enough, and 2 and 2 are.
    if (matched && task.m_fTimer < float(task.m_nTime))
      CompleteWhen(task, std::all_of(task.m_anCounters.begin(), task.m_anCounters.begin() + long(names.size()),
                                     [&](int32_t count) { return count >= task.m_nSize; }));
  });
}

void CTasksManager::OnCustomerEntered(int order)
{
  if (m_pGameData && m_pGameData->m_iCurrentLocation == 8)
    AddRestaurantCounter();
  // The three lists shrink differently. The arrival queue gives up only its front, while the other
  // two drop an order wherever it stands.
  m_arrivalQueue.push_back(order);
  m_enteredOrders.push_back(order);
  m_waitingList.push_back(order);
}

void CTasksManager::OnCustomerServed(const STaskCustomer& customer)
{
  const int order = customer.order;
  // The waiting list still includes this customer here, so the test must come before the erase
  // below. With three waiting, the first two are recorded, and the third finds one waiting and two
  // recorded, which closes the rush and evaluates it. With two waiting, only one is recorded
  // before the last, so nothing is evaluated.
  if (m_waitingList.size() > 1) {
    m_rushList.push_back({order, customer.dishes});
  } else if (m_waitingList.size() == 1 && m_rushList.size() > 1) {
    m_rushList.push_back({order, customer.dishes});
    EvaluateServeWithPrior();
    m_rushList.clear();
  } else {
    m_rushList.clear();
  }
  std::erase(m_waitingList, order);
  std::erase(m_enteredOrders, order);
  // Only the front may leave, which is how serving in order is proved. After arrivals 1, 2, 3,
  // serving 2 first leaves the queue whole; serving 1 then leaves 2 and 3, and it can no longer
  // become empty by serving 3.
  if (!m_arrivalQueue.empty() && m_arrivalQueue.front() == order)
    m_arrivalQueue.erase(m_arrivalQueue.begin());

  ForEach(ETaskKind::Serve, [&](STask& task) {
    if (task.m_sName != "All")
      return;
    if (task.m_nTime < 1 || task.m_fTimer < float(task.m_nTime)) {
      Advance(task, 1.0f);
    } else {
      // RestartWindow does not touch m_fProgress, so it is set directly, with this customer as the
      // first of the new window.
      task.RestartWindow();
      task.m_fProgress = 1.0f;
    }
  });
  ForEach(ETaskKind::ServeInaRow, [&](STask& task) {
    const bool child = task.m_sName == "Child";
    if (!(child ? customer.child : task.m_sName == "Woman" && customer.woman))
      return;
    // The flags still describe the previous customer. For child, child, woman, child the counter
    // goes 1, 2, stays 2, then 1. A flag left over from the last level does no harm to the count,
    // since the counter restarts at 0 and the increment gives 1.
    if (child ? m_bLastServedChild : m_bLastServedWoman) {
      ++task.m_anCounters[0];
      CompleteWhen(task, task.m_anCounters[0] >= task.m_nSize);
    } else {
      task.m_anCounters[0] = 1;
    }
  });
  // The served order was already erased above, so an empty waiting list means that this was the
  // last customer to be served.
  ForEach(ETaskKind::PlayInTime, [&](STask& task) {
    if (task.m_sName == "BeforeLastCustomer" && m_bLastCustomerPhase && m_waitingList.empty() &&
        m_fLastCustomerTime <= float(task.m_nTime))
      Complete(task);
  });
  // Here the mood must equal one of the four values exactly, unlike OnCustomerMood, which tests
  // single bits.
  const int moodIndex = customer.mood == MOOD_HAPPY     ? 0
                        : customer.mood == MOOD_CONTENT ? 1
                        : customer.mood == MOOD_ANGRY   ? 2
                        : customer.mood == MOOD_RAGING  ? 3
                                                        : -1;
  if (moodIndex < 0)
    Platform::System::LogTagged("Tasks", "mood %d is none of the four; no mood task counts it", customer.mood);
  ForEach(ETaskKind::ServeMood, [&](STask& task) {
    if (moodIndex >= 0 && CountEqual(SplitNames(task.m_sName), kMoodWords[moodIndex]) > 0)
      ++task.m_anCounters[0];
    CompleteWhen(task, task.m_anCounters[0] >= task.m_nSize);
  });
  // Updated last, because the ServeInaRow rule above compares with the customer before this one.
  m_bLastServedChild = customer.child;
  m_bLastServedWoman = customer.woman;
}

// The order stays in the arrival queue. Since only a served front leaves it, one customer who goes
// away unserved keeps "InSuccession" from completing in this level. A rush in progress is dropped
// as well.
void CTasksManager::OnCustomerLeft(int order)
{
  m_bTipMissed = true;
  std::erase(m_waitingList, order);
  m_rushList.clear();
}

// Orders with the dish must all come before those without it. With, with, without passes; with,
// without, with fails, and so does a rush that starts with an order lacking the dish. At least one
// order must contain it.
void CTasksManager::EvaluateServeWithPrior()
{
  ForEach(ETaskKind::ServeWithPrior, [&](STask& task) {
    bool any = false, unbroken = true, previousHad = true;
    for (const SRushOrder& order : m_rushList) {
      const bool has = CountEqual(order.dishes, task.m_sName.c_str()) > 0;
      if (has && !previousHad)
        unbroken = false;
      any = any || has;
      previousHad = has;
    }
    CompleteWhen(task, any && unbroken);
  });
}

void CTasksManager::OnItemUpgraded(const char* item, int level, int coins, int gems, int experience,
                                   CEnvironmentItem* environmentItem)
{
  CheckRestaurantInfo();
  const std::string name = item ? item : "";
  CLocationData* location = Location();
  std::vector<CIngredient*> ingredients;
  std::vector<IApparatus*> apparatus;
  if (location) {
    ingredients = location->GetIngredients();
    apparatus = location->GetApparatusList();
  }
  // Ingredients are counted while the other groups give only yes or no. Upgrade tasks add 1
  // whatever the number, but BuyUpgrades adds the full count.
  const int ingredientMatches = int(std::count_if(ingredients.begin(), ingredients.end(),
                                                  [&](CIngredient* i) { return name == i->GetName(); }));
  const bool apparatusMatch =
      std::any_of(apparatus.begin(), apparatus.end(), [&](IApparatus* a) { return name == a->GetName(); });
  const bool interiorMatch = location && location->m_interior.FindItemData(name.c_str());
  for (size_t n = 0; n < m_tasks.size(); ++n) {
    STask& task = *m_tasks[n];
    switch (task.m_eKind) {
    case ETaskKind::Upgrade:
      if (task.m_sName == "Ingredients" || task.m_sName == "Apparatus" || task.m_sName == "EnvironmentItems") {
        const bool match = task.m_sName == "Ingredients" ? ingredientMatches > 0
                           : task.m_sName == "Apparatus" ? apparatusMatch
                                                         : interiorMatch;
        if (match)
          Advance(task, 1.0f);
      } else if (task.m_sName != "RestInfo100") {
        // One listed item at the level is enough: for "A|B" with Level 3, raising A to 3 completes
        // the task. RestInfo100 is excluded because CheckRestaurantInfo handles it.
        CompleteWhen(task, CountEqual(SplitNames(task.m_sName), item) > 0 && level >= task.m_nLevel);
      }
      break;
    case ETaskKind::BuyOneUpgrade:
      if (task.m_sName == "JustTips" && environmentItem && environmentItem->m_pCurrentLevel) {
        const std::vector<SEnvBonus>& bonuses = environmentItem->m_pCurrentLevel->bonuses;
        // The emptiness test is needed because all_of is true for an empty list, and a level
        // without bonuses would complete the task.
        CompleteWhen(task, !bonuses.empty() && std::all_of(bonuses.begin(), bonuses.end(), [](const SEnvBonus& b) {
                             return b.kind == SEnvBonus::TIP_TIME_INCREASE;
                           }));
      }
      break;
    case ETaskKind::UpgradeAll:
      CompleteWhen(task, CheckUpgradeAll(task));
      break;
    case ETaskKind::UpgradeMore: {
      // An unknown name falls through to experience here, so the name is tested again below before
      // the value may count.
      const int value = task.m_sName == "Coins" ? coins : task.m_sName == "Gems" ? gems : experience;
      CompleteWhen(task, (task.m_sName == "Coins" || task.m_sName == "Gems" || task.m_sName == "Xp") &&
                             value >= task.m_nSize);
      break;
    }
    case ETaskKind::BuyUpgrades:
      if (task.m_sName == "Ingredients") {
        Advance(task, float(ingredientMatches));
      } else if (task.m_sName == "Environment") {
        Advance(task, interiorMatch ? 1.0f : 0.0f);
      } else if (task.m_sName == "DifferentIngredients") {
        // Counts distinct ingredients raised above their base level, so raising one ingredient
        // twice still counts 1. The numbers come from the save block, so the new level must
        // already be stored there.
        const SLocationSave* block = CurrentBlock();
        const long raised = block ? std::count_if(std::begin(block->ingredients), std::end(block->ingredients),
                                                  [](const SIngredientSave& e) { return e.level > e.baseLevel; })
                                  : 0;
        CompleteWhen(task, raised >= task.m_nSize);
      }
      break;
    default:
      break;
    }
  }
}

// Searches ingredients, appliances and interior alike, and every item bearing the name must reach
// the level. A name found nowhere gives false, so a misspelled table entry cannot complete a task.
bool CTasksManager::IsItemAtLevel(const std::string& name, int level) const
{
  CLocationData* location = Location();
  if (!location)
    return false;
  bool named = false;
  for (CIngredient* ingredient : location->GetIngredients())
    if (name == ingredient->GetName()) {
      if (ingredient->GetUpgradeLevel() < level)
        return false;
      named = true;
    }
  for (IApparatus* apparatus : location->GetApparatusList())
    if (name == apparatus->GetName()) {
      if (apparatus->GetUpgradeLevel() < level)
        return false;
      named = true;
    }
  for (const auto& place : location->m_interior.GetPlaces())
    if (name == place->GetName()) {
      if (!place->m_pCurrentLevel || place->m_pCurrentLevel->level < level)
        return false;
      named = true;
    }
  return named;
}

bool CTasksManager::CheckUpgradeAll(const STask& task) const
{
  CLocationData* location = Location();
  if (!location)
    return false;
  const int level = task.m_nLevel;
  const std::vector<CIngredient*> ingredients = location->GetIngredients();
  const std::vector<IApparatus*> apparatus = location->GetApparatusList();
  const auto& interior = location->m_interior.GetPlaces();
  // Heaps and trash bins are left out of the level requirement.
  auto kitchenAppliance = [](const IApparatus* a) {
    return !IsKind(a, EApparatusKind::Heap) && !IsKind(a, EApparatusKind::Trash);
  };
  // Looks through all upgrades of an item, not just its current one, to see whether it can ever
  // raise tips. Items that cannot are passed over. As in the groups below, an empty list is
  // refused because all_of would accept it.
  if (task.m_sName == "GiveTips") {
    return !interior.empty() && std::all_of(interior.begin(), interior.end(), [&](const auto& item) {
      bool givesTips = false;
      for (const SEnvUpgrade& upgrade : item->m_pData->m_upgrades)
        for (const SEnvBonus& bonus : upgrade.bonuses)
          givesTips = givesTips || bonus.kind == SEnvBonus::TIPS_INCREASE;
      return !givesTips || (item->m_pCurrentLevel && item->m_pCurrentLevel->level >= level);
    });
  }
  if (task.m_sName == "Ingredients")
    return !ingredients.empty() && std::all_of(ingredients.begin(), ingredients.end(),
                                               [&](CIngredient* i) { return i->GetUpgradeLevel() >= level; });
  if (task.m_sName == "Apparatus")
    return !apparatus.empty() && std::all_of(apparatus.begin(), apparatus.end(), [&](IApparatus* a) {
      return !kitchenAppliance(a) || a->GetUpgradeLevel() >= level;
    });
  // Only what can really be raised may hold this back: appliances whose highest level exceeds
  // their base, and ingredients with more than one upgrade entry that are not marked as items.
  if (task.m_sName == "KitchenItems")
    return !apparatus.empty() && !ingredients.empty() &&
           std::none_of(apparatus.begin(), apparatus.end(),
                        [&](IApparatus* a) {
                          return kitchenAppliance(a) && a->GetHighestLevel() > a->GetBaseLevel() &&
                                 a->GetUpgradeLevel() < level;
                        }) &&
           std::none_of(ingredients.begin(), ingredients.end(), [&](CIngredient* i) {
             return !i->m_bIsItem && i->m_upgrades.size() > 1 && i->GetUpgradeLevel() < level;
           });
  if (task.m_sName == "EnvironmentItems")
    return !interior.empty() && std::all_of(interior.begin(), interior.end(), [&](const auto& item) {
      return item->m_pCurrentLevel && item->m_pCurrentLevel->level >= level;
    });
  // Any other text is a list of names, and unlike in an Upgrade task every one of them must reach
  // the level.
  const std::vector<std::string> names = SplitNames(task.m_sName);
  return std::all_of(names.begin(), names.end(), [&](const std::string& name) { return IsItemAtLevel(name, level); });
}

// Checks the current levels again without a report of a particular upgrade, so it can be called
// repeatedly.
void CTasksManager::RecheckKitchenUpgrades()
{
  ForEach(ETaskKind::UpgradeAll, [&](STask& task) {
    if (task.m_sName == "KitchenItems" || task.m_sName == "Apparatus")
      CompleteWhen(task, CheckUpgradeAll(task));
  });
}

void CTasksManager::RecheckInteriorUpgrades()
{
  ForEach(ETaskKind::UpgradeAll, [&](STask& task) {
    if (task.m_sName == "EnvironmentItems")
      CompleteWhen(task, CheckUpgradeAll(task));
  });
}

void CTasksManager::RecountRestaurantStats()
{
  RecheckKitchenUpgrades();
  CheckRestaurantInfo();
}

bool CTasksManager::CheckRestInfo(const STask& task) const
{
  // Size holds a restaurant number here, not an amount, so it is checked before being used to
  // fetch a save block.
  if (task.m_nSize < 1 || task.m_nSize > kLocationCount) {
    Platform::System::LogTagged("Tasks", "task %d names restaurant %d; it never completes", task.m_nId,
                                task.m_nSize);
    return false;
  }
  const SLocationSave* block = m_pGameData ? m_pGameData->GetLocationSave(task.m_nSize) : nullptr;
  if (!block)
    return false;
  const SLocationSave& b = *block;
  // Any one of the six tests is enough. Words 15 and 17 are divided as integers, so 9 over 10
  // gives 0 and 10 over 10 gives 1. Each divisor is tested before its division.
  return FloatWord(b, 7) * 0.01f >= 1.0f || FloatWord(b, 8) >= 1.0f ||
         (IntWord(b, 17) != 0 && IntWord(b, 15) / IntWord(b, 17) >= 1) ||
         (FloatWord(b, 6) > 0.0f && FloatWord(b, 1) / FloatWord(b, 6) >= 1.0f) ||
         (FloatWord(b, 4) > 0.0f && FloatWord(b, 2) / FloatWord(b, 4) >= 1.0f) ||
         (FloatWord(b, 5) != 0.0f && FloatWord(b, 3) / FloatWord(b, 5) >= 1.0f);
}

void CTasksManager::CheckRestaurantInfo()
{
  ForEach(ETaskKind::Upgrade, [&](STask& task) {
    if (task.m_sName == "RestInfo100" && !task.m_bCompleted && !task.m_bIgnored)
      CompleteWhen(task, CheckRestInfo(task));
  });
}

// The range check protects the array index below. BuyOneUpgrade completes on a report of its
// keyword whatever the total, Increase also needs the total to reach Size, and Buy counts reports
// for "Tips" alone.
void CTasksManager::OnBonusChanged(float total, int keyword)
{
  if (keyword < 0 || keyword > 3)
    return;
  const char* word = kInteriorKeywords[keyword];
  for (size_t n = 0; n < m_tasks.size(); ++n) {
    STask& task = *m_tasks[n];
    if (task.m_eKind == ETaskKind::BuyOneUpgrade)
      CompleteWhen(task, task.m_sName == word);
    else if (task.m_eKind == ETaskKind::Increase)
      CompleteWhen(task, task.m_sName == word && total >= float(task.m_nSize));
    else if (task.m_eKind == ETaskKind::Buy && keyword == 0 && task.m_sName == "Tips")
      Advance(task, 1.0f);
  }
}

void CTasksManager::OnApparatusUsed(const char* apparatus)
{
  ForEach(ETaskKind::UseApparatus,
          [&](STask& task) { Advance(task, float(CountEqual(SplitNames(task.m_sName), apparatus))); });
}

// Takes one exact name, with no '|' lists. A null name must be stopped before the comparison,
// which needs a real string.
void CTasksManager::OnApparatusRepaired(const char* apparatus)
{
  ForEach(ETaskKind::Repair, [&](STask& task) {
    if (apparatus && task.m_sName == apparatus)
      Advance(task, 1.0f);
  });
}

void CTasksManager::CountRepair(IApparatus* apparatus)
{
  if (apparatus)
    OnApparatusRepaired(apparatus->GetName());
}

void CTasksManager::OnMoneyTaken(int spot)
{
  ForEach(ETaskKind::TakeMoney, [&](STask& task) {
    const bool rightward = task.m_sName == "FromLeftToRight";
    if (rightward || task.m_sName == "FromRightToLeft") {
      const int first = rightward ? 0 : 3;
      const int step = rightward ? 1 : -1;
      // Holds the last spot taken in order, or -1. From left to right, spots 0, 1, 2, 3 move it to
      // 3 and complete the task; the other direction ends at 0. A spot out of order sets it back
      // to -1 and does not itself start a new sequence, so 0, 0, 1 leaves -1.
      int32_t& last = task.m_anCounters[0];
      if (last == -1)
        last = spot == first ? first : -1;
      else if (spot == last + step)
        last = spot;
      else
        last = -1;
      CompleteWhen(task, last == 3 - first);
    } else if (task.m_sName == "All") {
      // As with serving, a late take becomes the first of a new window, and the progress must be
      // set here because RestartWindow leaves it.
      if (task.m_nTime > 0 && task.m_fTimer >= float(task.m_nTime)) {
        task.RestartWindow();
        task.m_fProgress = 1.0f;
      } else {
        Advance(task, 1.0f);
      }
    }
  });
}

void CTasksManager::ResetTakeMoneyOrder()
{
  // 0 is a real spot number, so a cleared counter would read as spot 0 already taken.
  ForEach(ETaskKind::TakeMoney, [](STask& task) {
    if (task.m_sName == "FromLeftToRight" || task.m_sName == "FromRightToLeft")
      task.m_anCounters[0] = -1;
  });
}

void CTasksManager::OnFoodWarmerItemPlaced(IItemNode* place)
{
  if (!place)
    return;
  const IApparatus* warmer = place->GetItemData().m_pApparatus;
  // The appliance name is copied, so the timer holds no pointer to the item node. Update ages the
  // entry from 0 until the item is taken.
  m_warmerTimers.push_back({warmer ? warmer->GetName() : "", place->GetPlaceNumber(), 0.0f});
}

void CTasksManager::OnFoodWarmerItemTaken(IItemNode* place)
{
  if (!place)
    return;
  const IApparatus* warmer = place->GetItemData().m_pApparatus;
  const std::string apparatus = warmer ? warmer->GetName() : "";
  const auto timer = std::find_if(m_warmerTimers.begin(), m_warmerTimers.end(), [&](const SWarmerTimer& t) {
    return t.apparatus == apparatus && t.place == place->GetPlaceNumber();
  });
  if (timer == m_warmerTimers.end())
    return;
  // Copied before the erase, which invalidates the iterator. The names are then read from the
  // place itself, so this must be called while the item data is still filled.
  const float held = timer->seconds;
  m_warmerTimers.erase(timer);
  const std::vector<std::string> names = HeldNames(&place->GetItemData());
  ForEach(ETaskKind::HoldOnFoodWarmer, [&](STask& task) {
    // Size is a tolerance here: Time 10 and Size 2 accept more than 8 and less than 12 seconds,
    // with both ends excluded.
    const float low = float(task.m_nTime - task.m_nSize);
    const float high = float(task.m_nTime + task.m_nSize);
    CompleteWhen(task, low < held && held < high && CountEqual(names, task.m_sName.c_str()) > 0);
  });
}

// Compares a single report with Size; portions from separate calls are not added up.
void CTasksManager::OnIcePortions(int count)
{
  ForEach(ETaskKind::Complete,
          [&](STask& task) { CompleteWhen(task, task.m_sName == "IcePortionsAtOnce" && count >= task.m_nSize); });
}

void CTasksManager::OnBalloonLost()
{
  ForEach(ETaskKind::Complete, [&](STask& task) {
    if (task.m_sName == "BalloonLose")
      Advance(task, 1.0f);
  });
}

void CTasksManager::OnFreeCurrency(int currency, int amount)
{
  ForEach(ETaskKind::GetFree, [&](STask& task) {
    const bool kind = (task.m_sName == "Coins" && currency == 0) || (task.m_sName == "Gems" && currency == 1);
    // One grant must cover Size by itself. With Size 10, two grants of 5 do not complete the task.
    if (!kind || amount < task.m_nSize)
      return;
    Complete(task);
    if (IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr) {
      dialogs->CloseDialog(EDialogID::TaskList, false);
      dialogs->CloseDialog(EDialogID::TaskListHelp, false);
    }
  });
}

void CTasksManager::OnSocialLike()
{
  ForEach(ETaskKind::GetFree, [&](STask& task) { CompleteWhen(task, task.m_sName == "FacebookLike"); });
}

void CTasksManager::OnBurned()
{
  ForEach(ETaskKind::Burn, [&](STask& task) { Advance(task, 1.0f); });
}

// Reached with fresh claims and also from LoadTasks with the income that waited in the save, where
// the amount is often 0 and has to be ignored.
void CTasksManager::AddClaimedIncome(int amount)
{
  if (amount <= 0)
    return;
  ForEach(ETaskKind::ClaimIncome, [&](STask& task) { Advance(task, float(amount)); });
}

void CTasksManager::MarkPlaceUsed(int place)
{
  // Places are numbered from 1, so place 10 goes to index 9; other numbers outside 1 to 10 are
  // ignored.
  if (place >= 1 && place <= int(m_placeUsed.size()))
    m_placeUsed[size_t(place - 1)] = true;
}

void CTasksManager::OnCustomerMood(int mood)
{
  // The mood is tested bit by bit, so one value can set both flags. They stay set until
  // ResetForLevel.
  if (mood & MOOD_ANGRY)
    m_bAngrySeen = true;
  if (mood & MOOD_RAGING)
    m_bRagingSeen = true;
}

// Checks the stored item directly instead of using ItemOn, so an item on a hidden place also makes
// the kitchen not empty. Without a location the answer is true.
bool CTasksManager::IsKitchenEmpty() const
{
  CLocationData* location = Location();
  if (!location)
    return true;
  for (IApparatus* apparatus : location->GetApparatusList()) {
    if (!IsKind(apparatus, EApparatusKind::Cooker) && !IsKind(apparatus, EApparatusKind::Combiner) &&
        !IsKind(apparatus, EApparatusKind::Warmer))
      continue;
    for (IItemNode* place : PlacesOf(apparatus))
      if (place->GetItemData().m_pOutputItem)
        return false;
  }
  return true;
}

bool CTasksManager::IsInPlayTime(const STask& task) const
{
  const STaskClock clock = m_clock();
  int offset = 0;
  const int64_t zoned = clock.utcSeconds + (ReadZone(task.m_sTz, offset) ? offset : clock.localOffset);
  // The remainder of a negative number is negative, so a day is added and the remainder taken
  // again: -3600 becomes 82800, which is 23:00.
  const int64_t second = ((zoned % 86400) + 86400) % 86400;
  const std::array<int, 3> now{int(second / 3600), int(second / 60 % 60), int(second % 60)};
  // Arrays compare hours first, then minutes, then seconds. Both ends are excluded, so a start of
  // 09:00:00 first passes at 09:00:01. The comparison assumes that both ends lie in the same day.
  return ReadTimeOfDay(task.m_sTimeFrom) < now && now < ReadTimeOfDay(task.m_sTimeTo);
}

void CTasksManager::OnLevelEnd()
{
  CLocationData* location = Location();
  for (size_t n = 0; n < m_tasks.size(); ++n) {
    STask& task = *m_tasks[n];
    const std::string& name = task.m_sName;
    switch (task.m_eKind) {
    case ETaskKind::Serve:
      CompleteWhen(task, name == "InSuccession" && m_arrivalQueue.empty());
      break;
    case ETaskKind::KeepLevel:
      // The heap must exist, because in a kitchen without one m_bCupcakesKept would simply keep
      // its starting value of true. The mood and loss tests likewise read flags that only
      // ResetForLevel restores.
      CompleteWhen(task, (name == "ServeAllCupcakes" && location && location->FindCupcakeHeap() && m_bCupcakesKept) ||
                             (name == "WithoutAngryMood" && !m_bAngrySeen) ||
                             (name == "WithoutRagingMood" && !m_bRagingSeen) ||
                             (name == "WithoutLoosingClient" && !m_bCustomerLost) ||
                             (name == "Empty" && IsKitchenEmpty()));
      break;
    case ETaskKind::EmptySpot:
      // One place is enough: idle times of 12 and 4 seconds against a Time of 5 complete the task.
      CompleteWhen(task, std::any_of(task.m_lSpotTimers.begin(), task.m_lSpotTimers.end(),
                                     [&](float t) { return t <= float(task.m_nTime); }));
      break;
    case ETaskKind::PlayInTime:
      if (!task.m_sTimeFrom.empty() && !task.m_sTimeTo.empty())
        CompleteWhen(task, IsInPlayTime(task));
      break;
    case ETaskKind::Complete:
      // The number of used places must equal Size exactly, so using more fails just as using fewer
      // does.
      if (name == "Level")
        CompleteWhen(task, std::count(m_placeUsed.begin(), m_placeUsed.end(), true) == task.m_nSize &&
                               CurrentLevelNumber() == task.m_nLevel);
      else if (name == "WithAllTips")
        CompleteWhen(task, !m_bTipMissed);
      break;
    default:
      break;
    }
  }
  // Cleared only after the loop, since the Serve rule above reads it to judge the order of
  // service.
  m_arrivalQueue.clear();
}

void CTasksManager::OnLevelResult()
{
  const SLocationSave* block = CurrentBlock();
  CLocationData* location = Location();
  ForEach(ETaskKind::Complete, [&](STask& task) {
    if (task.m_sName == "DontLooseClients")
      CompleteWhen(task, block && IntWord(*block, 1592) >= task.m_nSize);
    else if (task.m_sName == "PerfectLevels")
      CompleteWhen(task, block && task.m_nSize >= 1 && task.m_nSize <= kLevelsPerLocation &&
                             std::all_of(block->bestResult, block->bestResult + task.m_nSize,
                                         [](int32_t result) { return result >= 3; }));
    else if (task.m_sName == "Tips")
      CompleteWhen(task, location && location->m_level.tips >= task.m_nSize);
  });
}

void CTasksManager::OnLevelRepeated()
{
  ForEach(ETaskKind::RepeatLevel, [&](STask& task) { Complete(task); });
}

bool CTasksManager::CheckFullTableTask(const STask& task) const
{
  CLocationData* location = Location();
  if (!location)
    return false;
  const std::vector<IApparatus*> apparatus = location->GetApparatusList();
  if (task.m_sName == "foodOnCooker" || task.m_sName == "foodOnWarmer") {
    const bool cooker = task.m_sName == "foodOnCooker";
    int count = 0;
    for (IApparatus* a : apparatus) {
      if (!IsKind(a, cooker ? EApparatusKind::Cooker : EApparatusKind::Warmer))
        continue;
      for (IItemNode* place : PlacesOf(a)) {
        const int stage = place->GetItemData().m_iCookStage;
        // Cookers count an item only at stage 0 or 2, while a warmer counts it at any stage. The
        // total must match Size exactly, so 4 items do not satisfy a Size of 3.
        count += ItemOn(place) && (!cooker || stage == 0 || stage == 2) ? 1 : 0;
      }
    }
    return count == task.m_nSize;
  }
  std::vector<std::string> dishes;
  for (IApparatus* a : apparatus) {
    if (!IsKind(a, EApparatusKind::Combiner))
      continue;
    for (IItemNode* place : PlacesOf(a)) {
      const COutputItem* item = ItemOn(place);
      // A single combiner place that is empty, hidden or holding something other than a dish
      // decides the whole check.
      if (!item || item->m_eOutput != COutputItem::OUTPUT_DISH)
        return false;
      dishes.emplace_back(item->GetName());
    }
  }
  if (task.m_sName != "Different")
    return true;
  // adjacent_find sees only neighbours, so equal names must be sorted together first: A, B, A
  // becomes A, A, B and is refused.
  std::sort(dishes.begin(), dishes.end());
  return std::adjacent_find(dishes.begin(), dishes.end()) == dishes.end();
}

void CTasksManager::CheckFullTable()
{
  ForEach(ETaskKind::FullTable, [&](STask& task) { CompleteWhen(task, CheckFullTableTask(task)); });
}

void CTasksManager::OnPlaced(const CApparatusArg* arg)
{
  CLocationData* location = Location();
  // The appliance name is compared and searched for below, so a null one has to stop here.
  if (!location || !arg->GetApparatus())
    return;
  ForEach(ETaskKind::IngredientsOnApparatus, [&](STask& task) {
    // In "Grill*Meat|Fish" the part before the star must equal the whole appliance name, and the
    // rest lists the ingredients to count.
    const size_t star = task.m_sName.find('*');
    if (task.m_bCompleted || star == std::string::npos || task.m_sName.compare(0, star, arg->GetApparatus()) != 0)
      return;
    IApparatus* apparatus = location->FindApparatus(arg->GetApparatus());
    if (!apparatus)
      return;
    // Counts over all places of the appliance, not just the one reported. With Size 3, two places
    // holding Meat and one holding Fish give 2 and then 3, which completes the task and ends the
    // search early.
    int count = 0;
    for (const std::string& name : SplitNames(task.m_sName.substr(star + 1)))
      for (IItemNode* place : PlacesOf(apparatus)) {
        count += CountEqual(HeldNames(&place->GetItemData()), name.c_str());
        if (count >= task.m_nSize) {
          Complete(task);
          return;
        }
      }
  });
}

} // namespace Ovenfly
