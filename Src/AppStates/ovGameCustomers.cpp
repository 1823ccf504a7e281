// The level's customers: the schedule walked by the level clock, spawning at
// a free place, the hand-over between walking and standing nodes, time-up,
// and the collection of the tables' coins once the restaurant is empty.
#include "Src/AppStates/ovGame.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatus.h"
#include "Src/Dialogs/HUD/ovHUD.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLevelState.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovOutputItem.h"
#include "Src/Game/ovRandom.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovCustomerNode.h"
#include "ZarN/ZFatal.h"

#include <algorithm>
#include <cstring>

namespace Ovenfly {
namespace {

// These two values have to match kTimeUp and kFinishLevel of the command list, since
// RunPendingCommand switches on the plain number.
constexpr int kTimeUpCommand = 13;
constexpr int kFinishLevelCommand = 8;
// No customer comes in the level's last seconds.
constexpr int kLastSpawnSeconds = 5;
// The pause after each attempt to spawn, whether or not the attempt found its place free.
constexpr float kSpawnCooldown = 1.0f;
constexpr float kEndShadeFade = 127.5f;
constexpr unsigned kBirthdaySound = 44;
constexpr unsigned kFireworksSound = 43;
// A cupcake customer among every this many of the schedule.
constexpr int kCupcakeGroup = 4;

// The states in which a customer still counts as being served. TimeUp sends exactly these away as
// lost; those already paid or leaving are passed over.
bool IsInside(int state)
{
  return state == CCustomerNode::WALKING_IN || state == CCustomerNode::BUBBLE_POPPING ||
         state == CCustomerNode::ORDERING || state == CCustomerNode::WAITING;
}

// Null entries and nodes of other classes are dropped, so an index in the result is not a place
// number. Code that needs the place has to walk the original list.
std::vector<CCustomerNode*> CustomerNodes(const std::vector<Ulmara::ISceneNode*>& nodes)
{
  std::vector<CCustomerNode*> result;
  for (Ulmara::ISceneNode* node : nodes)
    if (auto* customer = dynamic_cast<CCustomerNode*>(node))
      result.push_back(customer);
  return result;
}

// A place is the node's position in the list counted from 1, and nodes of other classes count too:
// place 3 can only give the third entry. With -1 the first free node is taken.
CCustomerNode* TakeFreeNode(const std::vector<Ulmara::ISceneNode*>& nodes, int place)
{
  int number = 0;
  for (Ulmara::ISceneNode* scene : nodes) {
    ++number;
    auto* node = dynamic_cast<CCustomerNode*>(scene);
    if (!node || !node->m_bFree || (place != -1 && number != place))
      continue;
    // Cleared first, so that the reset leaves the record it last carried alone.
    node->ClearForReuse();
    node->Reset();
    node->m_bFree = false;
    return node;
  }
  return nullptr;
}

// Tests the node TakeFreeNode would give for that place without taking it. Places count from 1, so
// place 1 is entry 0; anything outside the list is simply not free.
bool HasFreeNode(const std::vector<Ulmara::ISceneNode*>& nodes, int place)
{
  if (place < 1 || size_t(place) > nodes.size())
    return false;
  auto* node = dynamic_cast<CCustomerNode*>(nodes[size_t(place - 1)]);
  return node && node->m_bFree;
}

} // namespace

// With a refillable cupcake heap, replaces the file's choice of special requests by one random
// customer from each group of four. Both indices start over even when there is no such heap.
void CGame::PrepareCustomerSchedule()
{
  m_iScheduleCursor = m_iNextCustomer = 0;
  CLocationData* location = Location();
  if (!location)
    return;
  auto& schedule = location->m_levelCustomers;
  // Without a refillable heap the level file gave nobody the cupcake order.
  IApparatus* heap = location->FindCupcakeHeap();
  if (!heap || !heap->IsRefillable())
    return;
  for (auto& entry : schedule)
    entry->m_bHasSpecialRequest = false;
  const int* requestTimes = m_pGameData->GetCupcakeRequestTimes();
  int cupcakeCustomer = 0;
  for (size_t group = 0; group < schedule.size(); group += kCupcakeGroup) {
    const int remaining = int(schedule.size() - group);
    // The last group may be short. With 10 customers the groups start at 0, 4 and 8, and the last
    // choice falls on 8 or 9; with 9 customers entry 8 is chosen without a draw.
    const int chosen = remaining >= kCupcakeGroup ? Random() % kCupcakeGroup : remaining > 1 ? Random() % remaining : 0;
    CCustomer& entry = *schedule[group + size_t(chosen)];
    // A chosen entry without a special request leaves its group without one, and no request time
    // is used up for it.
    if (!entry.m_pSpecialRequest)
      continue;
    entry.m_bHasSpecialRequest = true;
    // Times are handed out in the order of the chosen customers. Once the table is used up, its
    // last entry serves all further ones.
    entry.m_fSecondRequestDelay = float(requestTimes[std::min(cupcakeCustomer, kCupcakeRequestTimes - 1)]);
    entry.m_fSecondPatience = float(m_pGameData->GetCupcakeRequestDelay());
    ++cupcakeCustomer;
  }
}

// Entries before m_iScheduleCursor are due and entries before m_iNextCustomer have been spawned;
// those between the two are waiting for a place.
void CGame::UpdateCustomers(float dt)
{
  CLocationData* location = Location();
  SLevelState* level = Level();
  if (!location || !level)
    return;
  const size_t scheduled = location->m_levelCustomers.size();
  if (m_iScheduleCursor < scheduled) {
    const float delay = location->m_levelCustomers[m_iScheduleCursor]->m_fWaitDelay;
    // Delays count from the entry before. The surplus is kept: a timer of 5.3 against a delay of 5
    // leaves 0.3 towards the next entry. At most one entry falls due per frame.
    if (m_fScheduleTimer > delay) {
      m_fScheduleTimer -= delay;
      ++m_iScheduleCursor;
    }
  }
  // The clamp ends at exactly zero, which the equality test below relies on.
  m_fSpawnCooldown = std::clamp(m_fSpawnCooldown - dt, 0.0f, kSpawnCooldown);
  // Arrivals need more than five whole seconds on the clock, so 6 is the last value that still
  // lets one in.
  if (m_iNextCustomer < m_iScheduleCursor && level->wholeSeconds > kLastSpawnSeconds && m_fSpawnCooldown == 0.0f)
    SpawnNextCustomer();
  // TimeUp moves both indices to the end, so this check also starts for a level whose schedule was
  // cut short.
  if (m_iScheduleCursor >= scheduled && m_iNextCustomer >= scheduled && !m_bAllGone)
    CheckAllGone();
  // Returns before the time-up test, which could otherwise overwrite the finish command
  // CollectTables has just stored.
  if (m_bAllGone && level->timeRunning && CollectTables(dt))
    return;
  // The flag makes time-up fire once, although the clock stays at zero in the following frames.
  if (level->wholeSeconds == 0 && !m_bTimeUp) {
    m_iPendingCommand = kTimeUpCommand;
    m_bTimeUp = true;
  }
  for (CCustomerNode* node : CustomerNodes(location->m_moveNodes))
    node->Update(dt);
  for (CCustomerNode* node : CustomerNodes(location->m_standNodes)) {
    // The node's own update can count a lost customer; comparing the counter before and after
    // shows whether it did.
    const int lost = level->counters[0];
    node->Update(dt);
    if (node->m_pState && node->m_pState->m_iState == CCustomerNode::WAITING)
      AddSpecialCounter(5, 1343, dt);
    if (level->counters[0] > lost)
      AddSpecialCounter(4, 1344, 1.0f);
  }
}

// Tries to bring in the next due entry. On failure m_iNextCustomer stays where it is, so the entry
// is tried again and those behind it wait too.
void CGame::SpawnNextCustomer()
{
  CLocationData* location = Location();
  CCustomer& entry = *location->m_levelCustomers[m_iNextCustomer];
  // Set before the place is checked, so a blocked entry is retried once a second and not every
  // frame.
  m_fSpawnCooldown = kSpawnCooldown;
  int place = entry.m_iEnterPos;
  // Place 0, like any place below 1, means a random choice among the free ones.
  if (place > location->m_iCustomerPlaceCount) {
    Platform::System::LogTagged("Game", "EnterPos %d is beyond the %d tables; any free place", place,
                                location->m_iCustomerPlaceCount);
    place = 0;
  }
  SCustomerState* record = nullptr;
  if (place >= 1) {
    // A place still in use keeps its customer; the entry waits for it.
    record = location->FindCustomerByPlace(place);
    // Both conditions are needed: the record may be idle while its walking node is still taken,
    // and asking for that node would then be fatal.
    if (!record || record->m_iState != SCustomerState::STATE_IDLE || !HasFreeNode(location->m_moveNodes, place))
      return;
    record->Reset();
  } else {
    // An even draw searches from the back, an odd one from the front: 0 gives -1 % 2 = -1, which
    // is not zero, and 7 gives 6 % 2 = 0.
    record = PickFreeCustomer((Random() % 100 - 1) % 2 != 0);
  }
  if (!record)
    return;
  CCustomerNode* node = GetFreeCustomerMoveNode(record->m_iPlace);
  SCustomerType* type = location->CustomerTypeOf(entry);
  node->StartEnter(&entry, record, type);
  ++m_iNextCustomer;
  // The index passes the schedule's size once, so the last-customer phase is announced a single
  // time.
  if (m_iNextCustomer == location->m_levelCustomers.size())
    if (ITasksManager* tasks = m_pGameData->GetTasksManager())
      tasks->SetLastCustomerPhase(true);
  for (const SCustomerRequest& request : entry.m_requests)
    if (request.dish && std::strcmp(request.dish->GetName(), "Soda") == 0)
      AddSpecialCounter(24, 1344, 1.0f);
}

// Tells two moments apart: everyone is at least on the way out, which starts the shade and the
// celebration, and everyone is gone, which lets the collection begin.
void CGame::CheckAllGone()
{
  CLocationData* location = Location();
  SLevelState* level = Level();
  m_bAllGone = true;
  bool leaving = true;
  int onTables = 0;
  for (const auto& record : location->m_customerStates) {
    const int state = record->m_iState;
    if (state != SCustomerState::STATE_IDLE && state != CCustomerNode::GONE_COINS_WAITING)
      m_bAllGone = false;
    if (state != SCustomerState::STATE_IDLE && state != CCustomerNode::GONE_COINS_WAITING &&
        state != SCustomerState::STATE_PAID && state != SCustomerState::STATE_PAID_WITH_TIP)
      leaving = false;
    // Coins still to be collected count towards the target, as the level's total does not include
    // them yet.
    if (state == CCustomerNode::GONE_COINS_WAITING || state == SCustomerState::STATE_PAID)
      onTables += record->m_iCoins + record->m_iTip;
  }
  if (leaving) {
    IDialogManager* dialogs = m_pGameData->GetDialogManager();
    if (dialogs)
      dialogs->SetShadeTargetFade(kEndShadeFade);
    // The target has to be exceeded. With a low target of 1000, a total of 950 and 60 on the
    // tables give 1010 and celebrate, while 50 on the tables would not.
    if (m_bCelebrationPending && level->total + onTables > level->TargetLow) {
      if (auto* hud = dynamic_cast<CHUD*>(m_pGameData->GetHUD()))
        hud->PlayOccasionEffect();
      const char* occasion = m_pGameData->GetFirstOccasionName();
      const bool birthday = occasion && std::strcmp(occasion, "Birthday") == 0;
      if (ISoundLoader* sounds = m_pGameData->GetSoundLoader())
        sounds->PlayUISound(birthday ? kBirthdaySound : kFireworksSound, 0);
    }
    // Cleared even when nothing was played, so the question is settled the first time everyone is
    // leaving.
    m_bCelebrationPending = false;
  }
  if (!m_bAllGone)
    return;
  // Marks a table 1 when coins wait on it, else 0. UpdateCustomers stops calling this once
  // m_bAllGone is set, so the 2 that CollectTables writes later is not overwritten.
  for (const auto& record : location->m_customerStates) {
    const int table = record->m_iPlace;
    if (table >= 1 && size_t(table) <= m_tableStates.size())
      m_tableStates[size_t(table - 1)] = record->m_iState == CCustomerNode::GONE_COINS_WAITING ? 1 : 0;
  }
}

// Takes the coins table by table on a timer and stores the finish command when nothing is left to
// wait for. Tables without coins do not hold the level back, not even for the first delay.
bool CGame::CollectTables(float dt)
{
  if (IDialogManager* dialogs = m_pGameData->GetDialogManager())
    dialogs->SetShadeTargetFade(kEndShadeFade);
  m_bCollectionRunning = true;
  m_fCollectionTimer += dt;
  CCoinsEffectsManager* coins = CoinsEffects();
  IHUD* hud = m_pGameData->GetHUD();
  bool waiting = false;
  if (m_fCollectionTimer >= m_fFirstCollectionDelay) {
    float offset = 0.0f;
    for (size_t i = 0; i < m_tableStates.size(); ++i) {
      int& state = m_tableStates[i];
      if (state <= 0)
        continue;
      const int table = int(i) + 1;
      // With a first delay of 3 seconds and an interval of 0.5, coins on tables 1 and 3 are taken
      // at 3.0 and 3.5 seconds; the empty table 2 uses no slot.
      if (m_fCollectionTimer >= offset + m_fFirstCollectionDelay && state == 1 && coins &&
          coins->Table(table).coinsWaiting) {
        // Collected before the total is read, so the display is given the sum that includes this
        // table.
        m_pGameData->CollectCustomerCoins(table);
        if (const SLevelState* level = Level(); hud && level)
          hud->QueueCoinTotal(uint32_t(level->total));
        coins->CollectTable(table);
        // A collected table keeps its slot because 2 still passes the test above. With 0 the later
        // tables would move forward in time.
        state = 2;
      }
      offset += m_fCollectionInterval;
    }
  }
  // The level ends only once every table's coins were taken.
  for (size_t i = 0; i < m_tableStates.size(); ++i)
    waiting = waiting || (m_tableStates[i] == 1 && coins && coins->Table(int(i) + 1).coinsWaiting);
  // The coin effects and the display's counting have to finish as well, or the level would end in
  // the middle of them.
  if (waiting || (coins && !coins->AreAllSettled()) || (hud && hud->IsCountingCoins()))
    return false;
  m_iPendingCommand = kFinishLevelCommand;
  return true;
}

// Also used for customers who never came in, so it takes no node or record.
void CGame::CountLostCustomer()
{
  if (SLevelState* level = Level())
    ++level->counters[0];
  AddSpecialCounter(16, 1343, 1.0f);
  AddSpecialCounter(4, 1344, 1.0f);
}

// Sends away everyone still inside as unpaid and counts the rest of the schedule as lost.
void CGame::TimeUp()
{
  CLocationData* location = Location();
  if (!location)
    return;
  Ulmara::CEventDispatcher* dispatcher = m_pGameData->GetDispatcher();
  // The nodes are gathered before any event is sent, because each exit event can move a customer
  // from a standing to a walking node.
  std::vector<CCustomerNode*> nodes = CustomerNodes(location->m_standNodes);
  for (CCustomerNode* node : CustomerNodes(location->m_moveNodes))
    nodes.push_back(node);
  for (CCustomerNode* node : nodes) {
    SCustomerState* record = node->m_bFree ? nullptr : node->m_pState;
    if (!record || !IsInside(record->m_iState))
      continue;
    CountLostCustomer();
    // Paid before the event goes out. A customer moved to a walking node can turn up again later
    // in this list, and is skipped there only if the record has left the inside states.
    record->Pay(false);
    CObjectArg arg(node);
    dispatcher->Send(int(EUserEventType::CustomerStartExit), &arg);
  }
  for (size_t i = m_iNextCustomer; i < location->m_levelCustomers.size(); ++i)
    CountLostCustomer();
  // With both indices at the end nobody else is spawned and UpdateCustomers can begin to check for
  // an empty restaurant.
  m_iNextCustomer = m_iScheduleCursor = location->m_levelCustomers.size();
}

// Returns the first idle record in a fixed search order, already reset, and leaves the choice of
// direction to the caller.
SCustomerState* CGame::PickFreeCustomer(bool fromBack)
{
  CLocationData* location = Location();
  if (!location || location->m_customerStates.empty())
    return nullptr;
  const auto& records = location->m_customerStates;
  const size_t count = records.size();
  // The second place first, then the first, then the others in order.
  std::vector<size_t> order;
  // With four records the order of indices is 2, 3, 1, 0 from the back and 1, 0, 2, 3 from the
  // front. A single record gives just index 0 either way.
  if (fromBack) {
    if (count >= 2)
      order.push_back(count - 2);
    order.push_back(count - 1);
    // The test comes before the decrement, so the unsigned index visits 0 and then stops without
    // wrapping round.
    for (size_t i = count >= 2 ? count - 2 : 0; i-- > 0;)
      order.push_back(i);
  } else {
    if (count >= 2)
      order.push_back(1);
    order.push_back(0);
    for (size_t i = 2; i < count; ++i)
      order.push_back(i);
  }
  for (size_t i : order) {
    SCustomerState* record = records[i].get();
    if (record->m_iState == SCustomerState::STATE_IDLE) {
      record->Reset();
      return record;
    }
  }
  return nullptr;
}

// Running out of nodes is fatal, so a caller that may have to wait checks first, as
// SpawnNextCustomer does with HasFreeNode.
CCustomerNode* CGame::GetFreeCustomerMoveNode(int place)
{
  CLocationData* location = Location();
  CCustomerNode* node = location ? TakeFreeNode(location->m_moveNodes, place) : nullptr;
  if (!node)
    ZARN_FATAL("GetFreeCustomerMoveNode() is NULL");
  return node;
}

CCustomerNode* CGame::GetFreeCustomerStandNode(int place)
{
  CLocationData* location = Location();
  CCustomerNode* node = location ? TakeFreeNode(location->m_standNodes, place) : nullptr;
  if (!node)
    ZARN_FATAL("GetFreeCustomerStandNode() is NULL");
  CObjectArg arg(node);
  // Sent before OnCustomerEvent copies the customer into the node, so a listener cannot count on
  // finding the customer's data there yet.
  m_pGameData->GetDispatcher()->Send(int(EUserEventType::CustomerCame), &arg);
  return node;
}

// Clearing drops the link to the record first. A Reset in its place would reset the record too,
// while another node may already carry it.
void CGame::ReleaseNode(CCustomerNode* node)
{
  node->ClearForReuse();
  node->m_bFree = true;
}

bool CGame::IsMoveNode(const CCustomerNode* node) const
{
  CLocationData* location = Location();
  return location && std::find(location->m_moveNodes.begin(), location->m_moveNodes.end(), node) !=
                         location->m_moveNodes.end();
}

// The object's type depends on the event: a customer record for CoinsTakenFromCustomer, a customer
// node for the others. The casts are unchecked, so senders have to keep to this.
bool CGame::OnCustomerEvent(int id, void* object)
{
  CLocationData* location = Location();
  if (!location || !object)
    return false;
  switch (EUserEventType(id)) {
  case EUserEventType::CustomerEntered: {
    auto* move = static_cast<CCustomerNode*>(object);
    SCustomerState* record = move->m_pState;
    if (!record)
      return true;
    // The standing node takes over the customer before the walking node is released, because the
    // release drops the link to the record.
    CCustomerNode* stand = GetFreeCustomerStandNode(record->m_iPlace);
    stand->CopyFrom(*move);
    ReleaseNode(move);
    if (record->m_pCustomer && record->m_pCustomer->m_bHasSpecialRequest)
      stand->StartSecondRequest();
    if (ITasksManager* tasks = m_pGameData->GetTasksManager())
      tasks->OnCustomerEntered(record->m_iPlace);
    AddSpecialCounter(23, 1345, 1.0f);
    return true;
  }
  case EUserEventType::CustomerExited: {
    auto* move = static_cast<CCustomerNode*>(object);
    // A customer whose coins still wait keeps the walking node until they are taken. Otherwise
    // Reset runs while the node still holds its record, so the record becomes free along with it.
    if (move->m_pState && move->m_pState->m_iState != CCustomerNode::GONE_COINS_WAITING) {
      move->Reset();
      ReleaseNode(move);
    }
    return true;
  }
  case EUserEventType::CoinsTakenFromCustomer: {
    auto* record = static_cast<SCustomerState*>(object);
    // If the customer is still on the way out, the node is left alone here and freed by
    // CustomerExited.
    if (record->m_iState != SCustomerState::STATE_IDLE)
      return true;
    for (CCustomerNode* move : CustomerNodes(location->m_moveNodes))
      if (!move->m_bFree && move->m_pState == record) {
        move->Reset();
        ReleaseNode(move);
      }
    return true;
  }
  case EUserEventType::CustomerStartExit: {
    auto* stand = static_cast<CCustomerNode*>(object);
    SCustomerState* record = stand->m_pState;
    // Adds the part of the tip that was missed, in thousandths: a highest tip of 50 and a tip of
    // 20 add 0.03.
    if (record && record->m_pCustomer)
      AddSpecialCounter(17, 1345, (record->m_pCustomer->m_fMaxTip - float(record->m_iTip)) * 0.001f);
    if (record && record->m_pCustomer && record->m_pCustomer->m_pSpecialRequest &&
        record->m_pCustomer->m_bHasSpecialRequest)
      AddSpecialCounter(21, 1345, 1.0f);
    // A customer still walking in keeps its walking node and turns round there.
    CCustomerNode* carrier = stand;
    if (record && !IsMoveNode(stand)) {
      // The place's walking node should be free by now: CustomerEntered released it, and a new
      // entry for the place waits until its record is idle.
      carrier = GetFreeCustomerMoveNode(record->m_iPlace);
      stand->m_bFree = true;
      // Copied before the standing node is cleared, since clearing drops the record the walking
      // node has to take over.
      carrier->CopyFrom(*stand);
      stand->ClearForReuse();
    }
    // Names the node that carries the customer now, which may differ from the one the event
    // arrived with.
    CObjectArg arg(carrier);
    m_pGameData->GetDispatcher()->Send(int(EUserEventType::CustomerQuit), &arg);
    return true;
  }
  default: return false;
  }
}

} // namespace Ovenfly
