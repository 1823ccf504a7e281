/*
 * Moves one customer through a visit: walking in, the bubble pop, the order icons, waiting, and
 * walking out after paying or giving up. Update drives the main state in m_pState->m_iState, while
 * an optional second request runs beside it in m_iStateWord, using the same state names.
 * UpdateHover and Serve match a dragged dish against the open order entries; served entries then
 * shrink until UpdateServedEntries pays. StartEnter has to bind character, state and type first,
 * since Update does nothing without a state or a type. Exit events are sent near the end of a
 * step, because their handlers may change this node.
 */
#include "Src/Nodes/ovCustomerNode.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>

#include "Framework/Core/Application/ulEngineBridge.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/Spine/Animation.h"
#include "Platform/Spine/TrackEntry.h"
#include "Src/Game/ovCustomer.h"
#include "Src/Game/ovCustomerState.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLocationData.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Nodes/ovApparatusNode.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr unsigned kGiveFoodSound = 45;
constexpr int kCountingLostRestaurant = 16;

// The bubble's pop: up to 1.1, then settling at 1 with a small wobble.
float PopScale(float t)
{
  // Both halves meet at 1.1 when t is 0.5. After that t = 0.75 gives 1 - 0.1 * 0.5 = 0.95, and t =
  // 1 gives exactly 1 because the fading factor reaches 0.
  if (t <= 0.5f)
    return std::sin(t * kPi) * 1.1f;
  return 1.0f + 0.1f * std::sin((t - 0.5f) * 4.0f * kPi + kPi / 2.0f) * (1.0f - 2.0f * (t - 0.5f));
}

// Which of the restaurant block's three statistic words a serve adds to.
enum EWord : int { WORD_1343, WORD_1344, WORD_1345 };
// What a serve counts: the dish by name, each component by name, or only the
// first component of that name.
enum EMatch : int { DISH, EACH_COMPONENT, FIRST_COMPONENT };

// One rule of the table below: in this restaurant, a served dish that matches the name adds the
// amount to the chosen word.
struct SServeCounter {
  int restaurant;
  EMatch match;
  const char* name;
  EWord word;
  float amount;
};

// One name may have several rows, and each matching row counts. Lettuce in restaurant 14 adds
// 0.0331 to one word and 0.00036 to another.
constexpr SServeCounter kServeCounters[] = {
    {12, DISH, "BeachBall", WORD_1345, 1.0f},          {12, DISH, "BeachRing", WORD_1345, 1.0f},
    {12, DISH, "Glasses", WORD_1345, 1.0f},            {12, DISH, "Flippers", WORD_1345, 1.0f},
    {12, FIRST_COMPONENT, "Glass", WORD_1343, 0.066f}, {14, EACH_COMPONENT, "Lettuce", WORD_1344, 0.0331f},
    {14, EACH_COMPONENT, "Lettuce", WORD_1345, 0.00036f},
    {14, EACH_COMPONENT, "Asparagus", WORD_1344, 0.0075f},
    {14, EACH_COMPONENT, "Potato", WORD_1344, 0.0727f},
    {14, EACH_COMPONENT, "DrinkGrapefruit", WORD_1344, 0.2154f},
    {14, EACH_COMPONENT, "DrinkKiwi", WORD_1344, 0.5007f},
    {14, EACH_COMPONENT, "DrinkCuracao", WORD_1344, 0.2937f},
    {14, EACH_COMPONENT, "DrinkLemon", WORD_1344, 0.3372f},
    {14, EACH_COMPONENT, "MarinaraSauce", WORD_1344, 0.0051f},
    {17, DISH, "Caps", WORD_1343, 1.0f},               {17, DISH, "Cleats", WORD_1343, 1.0f},
    {17, DISH, "Shirts", WORD_1343, 1.0f},             {17, DISH, "Balls", WORD_1343, 1.0f},
    {19, EACH_COMPONENT, "Salad", WORD_1344, 1.0f},    {19, EACH_COMPONENT, "Cucumber", WORD_1344, 1.0f},
    {19, EACH_COMPONENT, "Tomato", WORD_1344, 1.0f},   {19, EACH_COMPONENT, "Strawberry", WORD_1344, 1.0f},
    {19, EACH_COMPONENT, "Olives", WORD_1344, 8.0f},   {27, EACH_COMPONENT, "Mackerel", WORD_1343, 7.2f},
    {28, DISH, "Milk", WORD_1344, 0.2f},               {29, EACH_COMPONENT, "RaspberryJam", WORD_1344, 1.0f},
    {30, EACH_COMPONENT, "Carrots", WORD_1343, 0.2f},  {33, EACH_COMPONENT, "Cream", WORD_1345, 1.0f},
    {35, EACH_COMPONENT, "BlackCaviar", WORD_1345, 30.0f},
    {35, EACH_COMPONENT, "RedCaviar", WORD_1345, 30.0f},
    {36, EACH_COMPONENT, "FrenchBun", WORD_1344, 33.0f},
    {36, EACH_COMPONENT, "DoubleFrenchBun", WORD_1344, 60.0f},
    {36, EACH_COMPONENT, "Sausage", WORD_1344, 2.0f},  {36, EACH_COMPONENT, "Nachos", WORD_1344, 32.0f},
    {36, EACH_COMPONENT, "PicleRelish", WORD_1344, 10.0f},
    {36, EACH_COMPONENT, "BlackberryIcePop", WORD_1344, 20.0f},
    {36, EACH_COMPONENT, "PeachIcePop", WORD_1344, 20.0f},
    {36, EACH_COMPONENT, "Soda", WORD_1344, 30.0f},    {36, EACH_COMPONENT, "Apple", WORD_1344, 40.0f},
    {36, EACH_COMPONENT, "Cupcake", WORD_1344, 50.0f},
};
// Restaurant 7 counts its first basil by the basil's level.
constexpr int kBasilRestaurant = 7;
// Indexed by upgrade level: level 1 adds 6. A level outside 0 to 3 adds nothing.
constexpr float kBasilAmounts[] = {3.0f, 6.0f, 5.0f, 7.0f};
// Restaurant 22 counts sodas whose first component was upgraded.
constexpr int kSodaRestaurant = 22;
constexpr const char* kSodas[] = {"Cola", "OrangeSoda", "LemonSoda"};

// Returns a reference into the save block, so adding to the result changes the save directly. The
// caller still has to mark the save dirty.
float& Word(SLocationSave& block, EWord word)
{
  switch (word) {
  case WORD_1343:
    return block.levelStatistic;
  case WORD_1344:
    return block.kitchenCounter;
  default:
    return block.levelStatistic3;
  }
}

// The worst mood among the flags; happy without any.
int WorstMood(int flags)
{
  // Tested from worst to mildest, because mood flags pile up during a visit: with happy, content
  // and angry all set, the answer is angry.
  for (int mood : {MOOD_RAGING, MOOD_ANGRY, MOOD_CONTENT})
    if (flags & mood)
      return mood;
  return MOOD_HAPPY;
}

// A component without an item yields an empty name instead of a null pointer, so the result can go
// straight into a comparison.
const char* ComponentName(const SItemRecord& component) { return component.item ? component.item->GetName() : ""; }

// The meter turns from green to red as the patience runs out.
void SetMeterColor(Ulmara::RGBA& color, float ratio)
{
  // A ratio of 0 gives red 0 and green 180, 0.5 gives 110 and 90, and 1 gives 220 and 0. The last
  // waiting step can push the ratio above 1, where green would turn negative without the clamp.
  // Blue and alpha stay as they were.
  color.r = uint8_t(std::clamp(ratio * 220.0f, 0.0f, 255.0f));
  color.g = uint8_t(std::clamp(180.0f - ratio * 180.0f, 0.0f, 255.0f));
}

// The order entries of the customer, in order.
template <class F>
void ForEachEntry(SCustomerState* state, F f)
{
  if (state)
    for (const auto& entry : state->m_requestVisuals)
      f(*entry);
}

} // namespace

CCustomerNode::CCustomerNode(const char* name, int walker, Ulmara::CEventDispatcher* dispatcher,
                             CLocationData* location)
    : CBaseNode(name), m_pLocation(location), m_pDispatcher(dispatcher), m_iWalker(walker)
{
}

// The records and characters go before the nodes; nothing of them is touched.
CCustomerNode::~CCustomerNode() = default;

// The character is reached through the state, so it is null whenever the state is missing or has
// no customer. Callers have to check for that.
CCustomer* CCustomerNode::Character() const { return m_pState ? m_pState->m_pCustomer : nullptr; }

// The customer leaves once it has waited this long; tips shrink towards it.
float CCustomerNode::Patience() const
{
  // Without a character the result is 0, which Wait treats as patience already used up.
  const CCustomer* character = Character();
  return character ? character->m_fExitTime : 0.0f;
}

// Where the customer stands: its place's character zone.
Vector2 CCustomerNode::Target() const { return m_pState ? m_pState->m_positions[5] : Vector2{}; }

// Keeps the state pointer but drops the type, and a null type is enough to make Update skip this
// node.
void CCustomerNode::Reset()
{
  m_bFree = true;
  m_fWaitingTime = m_fPatienceRatio = 0.0f;
  if (m_pState) {
    // Has to come before the state is reset, since the character holding the listeners is found
    // through the state.
    ClearListeners();
    m_pState->Reset();
    m_pState->m_iWalkSide = SCustomerState::LEFT_SCR;
    m_position = m_start;
  }
  m_fWalkDuration = 0.0f;
  m_fBubbleScale = m_fBubbleStartScale;
  m_fAppearTimer = m_fPopTimer = m_fOrderingTimer = 0.0f;
  m_fSecondPopTimer = 0.0f;
  m_pType = nullptr;
}

// Has to run before StartEnter, which copies m_start and measures the walk from it.
void CCustomerNode::SetWalkBounds()
{
  // Without a state the size set earlier stays in use.
  if (m_pState)
    m_size = m_pState->m_positions[3];
  const float aspect = Ulmara::EngineBridge::GetScreenAspect();
  // Both points lie half a customer's width beyond the screen edge, so the figure is fully hidden
  // there. With an aspect of 1.5 and a width of 0.4, the walk runs from -1.7 to 1.7.
  m_start = {-aspect - m_size.x / 2.0f, 0.0f};
  m_exit = {m_size.x / 2.0f + aspect, 0.0f};
}

void CCustomerNode::ClearListeners()
{
  CCustomer* character = Character();
  if (Ulmara::CSpineAnimation* animation = character ? character->GetAnimation() : nullptr)
    animation->ClearEventListeners();
}

// Needs the state and its customer to be set already; without an animation it does nothing.
void CCustomerNode::SetListeners()
{
  Ulmara::CSpineAnimation* animation = Character() ? Character()->GetAnimation() : nullptr;
  if (!animation)
    return;
  const Ulmara::FunctionMember<CCustomerNode, void, const SpineParams&> onEvent(this, &CCustomerNode::OnAnimationEvent);
  const Ulmara::FunctionMember<CCustomerNode, void, const SpineParams&> onComplete(
      this, &CCustomerNode::OnAnimationComplete);
  animation->SetEventListener("side", &onEvent, nullptr);
  animation->SetCompleteListener(&onComplete, nullptr);
}

// The state must not be null, while the character may be. Listeners left from the character's
// previous use are removed first, so they cannot call another node.
void CCustomerNode::StartEnter(CCustomer* character, SCustomerState* state, SCustomerType* type)
{
  if (Ulmara::CSpineAnimation* animation = character ? character->GetAnimation() : nullptr) {
    animation->ClearEventListeners();
    animation->SetToSetupPose();
  }
  m_pState = state;
  state->m_pCustomer = character;
  state->m_iState = WALKING_IN;
  if (character)
    character->PlayAnimation("walking", true, "");
  // Holds back only the walk out, which waits for the turning animation's event. The walk in does
  // not look at this flag.
  m_bMayWalk = false;
  // Comes after the customer is stored in the state, because SetListeners looks the character up
  // there.
  SetListeners();
  m_pType = type;
  state->m_bActive = true;
  state->m_iWalkSide = SCustomerState::LEFT_SCR;
  // Starting over from happy lets each mood band be entered again on this visit.
  state->m_iMoodFlags = MOOD_HAPPY;
  m_position = m_start;
  // Distance over speed: 1.2 units at 0.4 units per second take 3 seconds. A speed of 0 gives 0
  // instead of a division by zero.
  m_fWalkDuration = state->m_fWalkSpeed > 0.0f ? std::fabs(Target().x - m_start.x) / state->m_fWalkSpeed : 0.0f;
  state->BuildRequestVisuals();
  // Without its entry the cupcake request would close at once and the
  // guest pay before it ever asked.
  if (character && character->m_bHasSpecialRequest && character->m_pSpecialRequest)
    state->BuildSpecialVisual();
  if (m_pLocation)
    --m_pLocation->m_level.customers;
  // Sent last, so handlers find the node, its state and its order entries already set up.
  Send(int(EUserEventType::CustomerStartEnter), this);
}

void CCustomerNode::Update(float dt)
{
  // A customer who has gone but left coins behind keeps its node occupied, yet nothing about it
  // advances here.
  if (m_bFree || !m_pType || !m_pState || m_pState->m_iState == NO_CUSTOMER ||
      m_pState->m_iState == GONE_COINS_WAITING)
    return;
  // The character keeps animating even while its waiting is paused. It is placed at the position
  // reached by the previous update, as walking happens further down.
  if (CCustomer* character = Character(); character && character->m_pSpine) {
    character->m_pSpine->Tick(dt);
    character->m_pSpine->SetOffset(m_position);
    character->m_pSpine->UpdateTransform();
  }
  // A paused customer loses no patience, and its second request stands still too, since this
  // return comes before both.
  if (m_pState->m_iState == WAITING && m_pState->m_bPaused)
    return;
  // Runs before the main state, so a second request that expires now is already seen as ended by
  // the Wait call below.
  if (!(m_pLocation && m_pLocation->m_pGameData && m_pLocation->m_pGameData->m_bCustomersPaused))
    UpdateSecondRequest(dt);
  switch (m_pState->m_iState) {
  case WALKING_IN:
    if (Walk(dt, Target().x))
      OnEntered();
    break;
  case BUBBLE_POPPING:
    PopBubble(dt);
    break;
  case ORDERING:
    // The move to waiting comes one update after the last entry is shown, because PopEntries
    // checks for completion at its start.
    if (PopEntries(m_pState->m_requestVisuals, m_fOrderingTimer, dt))
      m_pState->m_iState = WAITING;
    break;
  case WAITING:
    Wait(dt);
    break;
  case LEAVING:
  case LEAVING_WITH_TIP:
    // A customer facing RIGHT_SCR walks back to where it came in; one facing LEFT_SCR goes on to
    // the far side.
    if (m_bMayWalk && Walk(dt, m_pState->m_iWalkSide == SCustomerState::RIGHT_SCR ? m_start.x : m_exit.x))
      OnExited();
    break;
  default:
    break;
  }
}

// Returns true once the customer is strictly past endX, so it may overshoot by part of a step.
// OnEntered corrects that by snapping to the target.
bool CCustomerNode::Walk(float dt, float endX)
{
  // The height comes from the customer's place from the first step on; the start and exit points
  // give only the x.
  m_position.y = Target().y;
  const float step = m_pState->m_fWalkSpeed * dt;
  switch (m_pState->m_iWalkSide) {
  case SCustomerState::LEFT_SCR:
    m_position.x += step;
    return m_position.x > endX;
  case SCustomerState::RIGHT_SCR:
    m_position.x -= step;
    return m_position.x < endX;
  default:
    ZARN_FATAL("Start side (LEFT_SCR, RIGHT_SCR) not set");
    return false;
  }
}

// The timer is capped at the pop time, so progress ends at exactly 1 and the bubble settles at
// scale 1 however long the last frame was.
void CCustomerNode::PopBubble(float dt)
{
  m_fAppearTimer = std::min(m_fAppearTimer + dt, m_fBubbleAppearTime);
  m_fPopTimer += dt;
  if (m_fPopTimer >= m_fBubblePopTime) {
    m_fPopTimer = m_fBubblePopTime;
    m_pState->m_iState = ORDERING;
  }
  m_fPopProgress = m_fPopTimer / m_fBubblePopTime;
  m_fBubbleScale = m_fBubblePopScale = PopScale(m_fPopProgress);
}

// Grows the entries one after another and returns true once all are shown. An empty list is done
// at once. The shown flag makes the Requested event go out once per entry.
bool CCustomerNode::PopEntries(EntryList& entries, float& timer, float dt)
{
  if (std::all_of(entries.begin(), entries.end(), [](const auto& entry) { return entry->shown; }))
    return true;
  timer += dt;
  for (const auto& entry : entries) {
    // Slot 1 starts at once and later slots wait their share. With a stagger of 0.5 and a pop time
    // of 0.4 seconds, slot 3 starts after 0.5 * 2 * 0.4 = 0.4 seconds.
    if (entry->shown || timer < m_fOrderStagger * float(entry->slot - 1) * m_fOrderPopTime)
      continue;
    entry->timer += dt;
    if (entry->timer >= m_fOrderPopTime) {
      // The full pop time is left in the timer on purpose of closing: once served, the entry runs
      // this same timer back down to 0.
      entry->timer = m_fOrderPopTime;
      entry->shown = true;
      SendRequest(int(EUserEventType::Requested), entry->dish ? entry->dish->GetName() : "");
    }
  }
  return false;
}

void CCustomerNode::Wait(float dt)
{
  // A customer who has all its dishes only waits for its second request.
  if (!UpdateServedEntries(dt) || m_pState->m_iState != WAITING)
    return;
  m_fWaitingTime += dt;
  const float patience = Patience();
  // A customer without patience has none left at once.
  m_fPatienceRatio = patience > 0.0f ? m_fWaitingTime / patience : 1.0f;
  SetMeterColor(m_pState->m_colors[0], m_fPatienceRatio);
  ApplyMoodBand();
  // Has to stay the last step, because giving up sends the exit event and this node may no longer
  // hold the customer afterwards.
  if (m_fWaitingTime >= patience)
    GiveUp();
}

// Enters at most one new mood band per update. Flags are only added while waiting, so patience won
// back by a served dish does not lift the mood or replay a band.
void CCustomerNode::ApplyMoodBand()
{
  if (!m_pState->m_pMoodTimes)
    return;
  // The bands are measured in patience left, not used. After 30 of 40 seconds the ratio is 0.75
  // and 0.25 is left, which falls in a band from 0.2 to 0.5. The lower bound is excluded and the
  // upper included, so adjoining bands do not overlap.
  const float left = 1.0f - m_fPatienceRatio;
  for (const SMoodTime& band : *m_pState->m_pMoodTimes) {
    if (!(band.MinTime < left && left <= band.MaxTime) || (band.mood & m_pState->m_iMoodFlags))
      continue;
    const int old = m_pState->m_iMoodFlags;
    const int flags = old | band.mood;
    CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
    if (ITasksManager* tasks = game ? game->GetTasksManager() : nullptr) {
      // Tasks hear about the band just entered, not the accumulated flags, so an earlier mood is
      // not reported twice.
      if (band.mood & MOOD_RAGING)
        tasks->OnCustomerMood(MOOD_RAGING);
      else if (band.mood & MOOD_ANGRY)
        tasks->OnCustomerMood(MOOD_ANGRY);
    }
    if (CCustomer* character = Character())
      character->PlayMoodTransition(WorstMood(old), WorstMood(flags));
    m_pState->m_iMoodFlags = flags;
    // Tests the accumulated flags, so a band entered after the angry one plays this sound as well.
    if (flags & MOOD_ANGRY)
      PlayTypeSound(SCustomerType::SOUND_MOOD_ANGRY);
    return;
  }
}

void CCustomerNode::GiveUp()
{
  // Marking the entries served keeps Serve from matching another dish to them.
  ForEachEntry(m_pState, [](SRequestVisual& entry) { entry.served = true; });
  CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
  if (ITasksManager* tasks = game ? game->GetTasksManager() : nullptr)
    tasks->OnCustomerLeft(m_pState ? m_pState->m_iPlace : 0);
  if (m_pLocation) {
    // Element 0 counts customers who gave up; element 1, raised in UpdateServedEntries, counts
    // those who got their order.
    ++m_pLocation->m_level.counters[0];
    if (m_pLocation->GetLocationNr() == kCountingLostRestaurant)
      if (SLocationSave* block = game ? game->GetCurrentLocationSave() : nullptr) {
        block->levelStatistic += 1.0f;
        game->SetSaveDirty();
      }
  }
  m_pState->m_iTip = 0;
  m_pState->Pay(false);
  m_fWaitingTime = 0.0f;
  m_fPatienceRatio = 1.0f;
  // The level hands the customer to another node while the event is sent,
  // which leaves this one without a type to sound.
  PlayTypeSound(SCustomerType::SOUND_WALK_AWAY);
  Send(int(EUserEventType::CustomerStartExit), this);
}

// Returns true while the main order still has an unserved or closing entry, so patience keeps
// running. False means that only the second request is left, or that the customer has just paid.
bool CCustomerNode::UpdateServedEntries(float dt)
{
  auto close = [dt](SRequestVisual& entry, bool atOnce) {
    // Only a served entry shrinks. An unserved one keeps its timer and holds the whole request
    // open.
    if (entry.served && entry.timer > 0.0f)
      entry.timer = atOnce ? 0.0f : std::max(entry.timer - dt, 0.0f);
    return entry.served && entry.timer <= 0.0f;
  };
  bool allClosed = true;
  // The close call stands before the && so that every entry is advanced, even after an earlier one
  // was found still open.
  for (const auto& entry : m_pState->m_requestVisuals)
    allClosed = close(*entry, false) && allClosed;
  if (HasSecondRequest() && IsSecondRequestActive()) {
    // Entries of a second request that is not yet waiting vanish at once when served, instead of
    // shrinking over time.
    const bool atOnce = m_pState->m_iStateWord != WAITING;
    bool secondClosed = true;
    for (const auto& entry : m_pState->m_specialVisuals)
      secondClosed = close(*entry, atOnce) && secondClosed;
    if (secondClosed)
      m_pState->m_iStateWord = NO_CUSTOMER;
  } else {
    // Also turns the mark of a missed second request into NO_CUSTOMER, so it no longer keeps the
    // customer from paying.
    m_pState->m_iStateWord = NO_CUSTOMER;
  }
  if (!allClosed)
    return true;
  // The main order is complete but the second request is not, so payment waits. The main waiting
  // time does not grow meanwhile, which preserves the tip.
  if (m_pState->m_iStateWord != NO_CUSTOMER)
    return false;
  if (m_pLocation)
    ++m_pLocation->m_level.counters[1];
  const float patience = Patience();
  const bool withTip = m_fWaitingTime <= patience;
  const CCustomer* character = Character();
  // The tip falls in line with the patience used and is rounded up. With a highest tip of 10, a
  // patience of 40 and 30 seconds waited, it is ceil(10 * 10 / 40) = 3. A patience of 0 gives no
  // tip and avoids the division.
  m_pState->m_iTip = withTip && patience > 0.0f && character
                         ? int(std::ceil(character->m_fMaxTip * (patience - m_fWaitingTime) / patience))
                         : 0;
  m_pState->Pay(withTip);
  Send(int(EUserEventType::CustomerStartExit), this);
  // Touches only the node's own fields, since the event just sent may have cleared the state
  // pointer. The waiting time also had to survive until the tip was worked out.
  m_fWaitingTime = m_fPatienceRatio = 0.0f;
  return false;
}

bool CCustomerNode::HasSecondRequest() const
{
  const CCustomer* character = Character();
  return character && character->m_bHasSpecialRequest && character->m_pSpecialRequest;
}

// WALKING_IN and NO_CUSTOMER both count as inactive here; the first marks a request that ran out
// of patience.
bool CCustomerNode::IsSecondRequestActive() const
{
  const int state = m_pState ? m_pState->m_iStateWord : NO_CUSTOMER;
  return state == BUBBLE_POPPING || state == ORDERING || state == WAITING;
}

bool CCustomerNode::IsSecondRequestOpen() const
{
  // HasSecondRequest goes first because it proves the character is not null. Being open also needs
  // the bubble to be visible, so a dish cannot go to a request still in its delay.
  return HasSecondRequest() && IsSecondRequestActive() && Character()->m_bSecondRequestShown;
}

// Only starts the countdown. The bubble stays hidden until the character's delay has passed in
// UpdateSecondRequest.
void CCustomerNode::StartSecondRequest()
{
  m_fSecondAppearTimer = m_fSecondPopTimer = m_fSecondPopScale = 0.0f;
  m_fSecondOrderingTimer = m_fSecondWaitingTime = m_fSecondRatio = 0.0f;
  if (!m_pState)
    return;
  m_pState->m_iStateWord = BUBBLE_POPPING;
  if (CCustomer* character = Character())
    character->m_bSecondRequestStarted = character->m_bSecondRequestShown = false;
}

void CCustomerNode::UpdateSecondRequest(float dt)
{
  if (!HasSecondRequest())
    return;
  CCustomer* character = Character();
  // A reference, so the assignments to state below write straight into the customer's state.
  int& state = m_pState->m_iStateWord;
  switch (state) {
  case BUBBLE_POPPING:
    m_fSecondAppearTimer = std::min(m_fSecondAppearTimer + dt, character->m_fSecondRequestDelay);
    // Nothing pops or shows before the full delay is over; a delay of 0 shows the bubble on the
    // first update.
    if (m_fSecondAppearTimer < character->m_fSecondRequestDelay)
      return;
    character->m_bSecondRequestStarted = character->m_bSecondRequestShown = true;
    m_fSecondPopTimer += dt;
    if (m_fSecondPopTimer >= m_fBubblePopTime) {
      m_fSecondPopTimer = m_fBubblePopTime;
      state = ORDERING;
      PlayTypeSound(SCustomerType::SOUND_ORDER);
    }
    m_fSecondPopScale = PopScale(m_fSecondPopTimer / m_fBubblePopTime);
    break;
  case ORDERING:
    if (PopEntries(m_pState->m_specialVisuals, m_fSecondOrderingTimer, dt))
      state = WAITING;
    break;
  case WAITING: {
    m_fSecondWaitingTime += dt;
    const float patience = character->m_fSecondPatience;
    // This patience is separate from the main one; without any, the request ends on its first
    // waiting update.
    m_fSecondRatio = patience > 0.0f ? m_fSecondWaitingTime / patience : 1.0f;
    SetMeterColor(m_pState->m_colors[1], m_fSecondRatio);
    if (m_fSecondRatio < 1.0f)
      break;
    // Its patience is gone: the second request ends unserved.
    m_fSecondRatio = 1.0f;
    // Used as the mark for a missed request: it makes the request inactive, and
    // UpdateServedEntries then clears it. The main order goes on unaffected.
    state = WALKING_IN;
    character->m_bSecondRequestShown = false;
    CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
    if (ITasksManager* tasks = game ? game->GetTasksManager() : nullptr)
      tasks->OnSecondRequestMissed();
    break;
  }
  default:
    break;
  }
}

// Visits the main order, then the second request if its bubble is open. The state must not be
// null; both callers check that first.
template <class F>
void CCustomerNode::ForEachOpenListEntry(F f)
{
  for (const auto& entry : m_pState->m_requestVisuals)
    f(*entry);
  if (IsSecondRequestOpen())
    for (const auto& entry : m_pState->m_specialVisuals)
      f(*entry);
}

bool CCustomerNode::UpdateHover(const Vector2& pointer, IItemNode* dragged)
{
  CItemData* item = dragged ? &dragged->GetItemData() : nullptr;
  Vector2 point = pointer;
  // A null drag makes the cast null too, so item is valid whenever it is read here. A dragged
  // apparatus is tested at the pointer shifted by its grab offset.
  if (auto* node = dynamic_cast<CApparatusNode*>(dragged); node && item->m_eNodeState == ITEM_NODE_DRAGGED)
    point = {point.x + node->m_grabOffset.x, point.y + node->m_grabOffset.y};
  // Cleared before the early return, so an old highlight is not reported for a node without a
  // state.
  m_bHovered = false;
  if (!m_pState)
    return false;
  // The box holds left, lower y, right and upper y in that order, and its edges count as inside.
  const float* box = m_pState->m_bounds;
  const bool inside = m_pState->m_iState == WAITING && m_pState->m_bAcceptsDishes && box[0] <= point.x &&
                      point.x <= box[2] && box[1] <= point.y && point.y <= box[3];
  const COutputItem* output = item ? item->m_pOutputItem : nullptr;
  // Every open entry is visited, even when nothing matches, so one enlarged earlier goes back to
  // normal size.
  ForEachOpenListEntry([&](SRequestVisual& entry) {
    const bool wanted = inside && !entry.taken && output && entry.dish == output &&
                        entry.dish->m_ePreparation == item->m_eCondition;
    entry.SetScale(wanted ? 1.1f : 1.0f);
    m_bHovered = m_bHovered || wanted;
  });
  if (CCustomer* character = Character())
    character->m_fLighten = m_bHovered ? m_fHoverHighlight : 0.0f;
  return m_bHovered;
}

// Returns true only if an entry took the dish. An item that is no dish, or is in the wrong
// condition, is refused with its state unchanged; a proper dish nobody here wants is sent back.
bool CCustomerNode::Serve(IItemNode* dragged)
{
  CItemData* item = dragged ? &dragged->GetItemData() : nullptr;
  const COutputItem* output = item ? item->m_pOutputItem : nullptr;
  if (!m_pState || !output || output->m_eOutput != COutputItem::OUTPUT_DISH ||
      output->m_ePreparation != item->m_eCondition)
    return false;
  // The check for OUTPUT_DISH above is what allows this cast.
  const auto* dish = static_cast<const CDish*>(output);
  // Only a dish the customer takes is counted.
  auto firstWanting = [dish](const EntryList& entries) -> SRequestVisual* {
    for (const auto& entry : entries)
      if (!entry->served && !entry->taken && entry->dish == dish)
        return entry.get();
    return nullptr;
  };
  // The main order comes before the second request, and one dish fills one entry even if two ask
  // for the same.
  SRequestVisual* taken = firstWanting(m_pState->m_requestVisuals);
  if (!taken && IsSecondRequestOpen())
    taken = firstWanting(m_pState->m_specialVisuals);
  if (!taken) {
    item->m_eNodeState = ITEM_NODE_RETURNING;
    return false;
  }
  taken->taken = true;
  AddRestaurantCounters(dish);
  taken->served = true;
  // Each upgraded ingredient raises what the customer pays by its own income; the others add
  // nothing here.
  for (const SItemRecord& component : dish->m_components)
    if (const auto* ingredient = dynamic_cast<const CIngredient*>(component.item))
      if (const SIngredientUpgrade* upgrade = ingredient->GetCurrentUpgrade())
        m_pState->m_iCoins += upgrade->IncomeCoins;
  CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
  ITasksManager* tasks = game ? game->GetTasksManager() : nullptr;
  if (tasks)
    tasks->OnDishServed(dish->GetName(), item);
  item->m_eNodeState = ITEM_NODE_USED;
  bool open = false;
  ForEachOpenListEntry([&](const SRequestVisual& entry) { open = open || !entry.served; });
  if (!open) {
    // The flag lets the customer be reported as served once, even if a second request opens and is
    // completed later.
    if (!m_pState->m_bSatisfied) {
      m_pState->m_bSatisfied = true;
      if (tasks)
        tasks->OnCustomerServed(TaskCustomer());
    }
  } else {
    // A dish that leaves others open wins back part of the patience. With an increment of 0.1 and
    // a patience of 40, 15 seconds waited become 11, and 3 become 0 rather than -1.
    m_fWaitingTime = std::max(m_fWaitingTime - m_pState->m_fDishTimeIncrement * Patience(), 0.0f);
    if (game)
      game->GetSoundLoader()->PlayUISound(kGiveFoodSound, 0);
  }
  SendRequest(int(EUserEventType::RequestCompleted), dish->GetName());
  return true;
}

// Needs a state. The dishes of the second request are listed whether or not its bubble ever
// opened; entries without a dish are left out.
STaskCustomer CCustomerNode::TaskCustomer() const
{
  // The place names the customer: no two waiting customers share one.
  STaskCustomer customer;
  customer.order = m_pState->m_iPlace;
  customer.mood = WorstMood(m_pState->m_iMoodFlags);
  if (const CCustomer* character = Character(); character && character->m_pType) {
    customer.child = character->m_pType->Child;
    customer.woman = character->m_pType->Woman;
  }
  for (const auto& entries : {&m_pState->m_requestVisuals, &m_pState->m_specialVisuals})
    for (const auto& entry : *entries)
      if (entry->dish)
        customer.dishes.emplace_back(entry->dish->GetName());
  return customer;
}

// Called once for each dish taken. The save is marked dirty only if some rule matched, and without
// a save block nothing is counted.
void CCustomerNode::AddRestaurantCounters(const CDish* dish)
{
  CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
  SLocationSave* block = game ? game->GetCurrentLocationSave() : nullptr;
  if (!block)
    return;
  const int restaurant = m_pLocation->GetLocationNr();
  bool changed = false;
  auto add = [&](EWord word, float amount) {
    Word(*block, word) += amount;
    changed = true;
  };
  const std::vector<SItemRecord>& components = dish->m_components;
  if (restaurant == kBasilRestaurant) {
    for (const SItemRecord& component : components)
      if (Is(ComponentName(component), "Basil")) {
        const int level = component.item->GetUpgradeLevel();
        if (level >= 0 && level < int(std::size(kBasilAmounts)))
          add(WORD_1344, kBasilAmounts[level]);
        // Only the first basil counts, even when its level lies outside the table.
        break;
      }
  }
  // The test for empty components has to come before front(), which is undefined on an empty
  // vector.
  if (restaurant == kSodaRestaurant && !components.empty() && components.front().item &&
      components.front().item->GetUpgradeLevel() > 0)
    for (const char* soda : kSodas)
      if (Is(dish->GetName(), soda))
        add(WORD_1345, 1.0f);
  // The scan does not stop at a match. In restaurant 14 a dish with two Lettuce components adds
  // 0.0662 to one word and 0.00072 to the other.
  for (const SServeCounter& counter : kServeCounters) {
    if (counter.restaurant != restaurant)
      continue;
    if (counter.match == DISH) {
      if (Is(dish->GetName(), counter.name))
        add(counter.word, counter.amount);
      continue;
    }
    for (const SItemRecord& component : components)
      if (Is(ComponentName(component), counter.name)) {
        add(counter.word, counter.amount);
        // Two Glass components in restaurant 12 therefore add 0.066 once, not twice.
        if (counter.match == FIRST_COMPONENT)
          break;
      }
  }
  if (changed)
    game->SetSaveDirty();
}

void CCustomerNode::OnEntered()
{
  // Removes the overshoot of the last step, so the customer stands exactly on its place.
  m_position = Target();
  m_fWaitingTime = 0.0f;
  // Such a customer gets no bubble and no order sound, and CustomerEntered is not sent.
  if (m_pState->m_bLeaveAtOnce) {
    m_pState->m_iState = LEAVING;
    return;
  }
  m_pState->m_iState = BUBBLE_POPPING;
  if (CCustomer* character = Character())
    character->PlayAnimation("turning_back", false, "side");
  PlayTypeSound(SCustomerType::SOUND_ORDER);
  Send(int(EUserEventType::CustomerEntered), this);
}

void CCustomerNode::OnExited()
{
  ClearListeners();
  // The node becomes free only when the coins are already gone. Otherwise it stays occupied in a
  // state that Update skips.
  if (m_pState->m_bCoinsTaken) {
    m_bFree = true;
    m_pState->m_iState = NO_CUSTOMER;
  } else {
    m_pState->m_iState = GONE_COINS_WAITING;
  }
  m_fAppearTimer = m_fPopTimer = m_fOrderingTimer = 0.0f;
  Send(int(EUserEventType::CustomerExited), this);
}

void CCustomerNode::OnAnimationEvent(const SpineParams& params)
{
  // Events of animations other than the turn must not start the walk out.
  if (!params.entry || !params.entry->animation || params.entry->animation->Name() != "turning")
    return;
  m_bMayWalk = true;
  if (CCustomer* character = Character()) {
    if (Ulmara::CSpineAnimation* animation = character->GetAnimation())
      animation->ClearAnimation();
    character->PlayAnimation("walking", true, "");
  }
}

void CCustomerNode::OnAnimationComplete(const SpineParams& params)
{
  CCustomer* character = Character();
  if (!character || !params.entry || !params.entry->animation)
    return;
  // A looping animation plays on, and a queued one follows by itself.
  if (params.entry->loop || params.entry->next)
    return;
  if (params.entry->animation->Name() == "turning_back")
    character->m_iNoMoodAnimations = 0;
  // The idle animation of the worst mood reached.
  character->PlayMoodAnimation(0, WorstMood(m_pState ? m_pState->m_iMoodFlags : 0));
}

// Both nodes share one state afterwards, as only the pointer is copied. Timers, patience and
// animation listeners are not carried over.
void CCustomerNode::CopyFrom(const CCustomerNode& other)
{
  m_position = other.m_position;
  m_size = other.m_size;
  m_pState = other.m_pState;
  m_pType = other.m_pType;
  m_offset = other.m_offset;
  m_scale = other.m_scale;
  m_bBubbleShown = true;
}

// Lets go of the state without resetting it, unlike Reset, because another node may be using it
// after CopyFrom.
void CCustomerNode::ClearForReuse()
{
  m_fWaitingTime = m_fPatienceRatio = m_fWalkDuration = 0.0f;
  m_pState = nullptr;
  m_pType = nullptr;
  m_fBubbleScale = m_fBubbleStartScale = 1.0f;
  m_fAppearTimer = m_fPopTimer = m_fPopProgress = m_fOrderingTimer = m_fBubblePopScale = 0.0f;
}

void CCustomerNode::Send(int id, void* object)
{
  if (!m_pDispatcher)
    return;
  // The argument lives on the stack, so a handler must not keep its address after Send returns.
  CObjectArg arg(object);
  m_pDispatcher->Send(id, &arg);
}

void CCustomerNode::SendRequest(int id, const char* request)
{
  if (!m_pDispatcher)
    return;
  CCustomerArg arg(request, m_pState ? m_pState->m_iPlace : 0);
  m_pDispatcher->Send(id, &arg);
}

void CCustomerNode::PlayTypeSound(int sound)
{
  CGameData* game = m_pLocation ? m_pLocation->m_pGameData : nullptr;
  // A missing type, or an entry that is not a sound object, leads to silence rather than an error.
  auto* object = m_pType ? dynamic_cast<Ulmara::Layout::CSoundObject*>(m_pType->sounds[sound]) : nullptr;
  if (game && object)
    game->GetSoundLoader()->PlaySoundObject(object, nullptr, 0);
}

} // namespace Ovenfly
