/*
 * Runs a dough roller in two modes that share the spots, the cook timer and the cook state. By
 * hand, a tap lays balls, a swipe arms in OnTap and fires in OnPointerMove, and Update then moves
 * a roll point up the board that flattens the balls whose zones it enters, until the batch timer
 * fills the places. In automatic mode, Update runs one timed cycle whose last stretch plays the
 * machine's animation and fades the output sprites in. CreateItemNodes has to run before the
 * layout is bound, because binding looks the spots up by place number. RefreshPresentation then
 * prepares whichever mode is on.
 */
#include "Src/Apparatus/Location29/ovLoc29RollingPin.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Platform/Spine/Event.h"
#include "Platform/System/Log.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovAutomaticPart.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovIngredient.h"
#include "Src/Game/ovItemData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovLocations.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovNames.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

namespace L = Ulmara::Layout;
using Ulmara::CSpineAnimation;
using Loc29RollingPinListener = Ulmara::FunctionMember<CLoc29RollingPin, void, const CSpineAnimation::SEventFunctionParams&>;

// Added to the kitchen counter once per spot that is not flattened yet, so a roll over three such
// spots adds 0.6.
constexpr float kRollCount = 0.2f;
constexpr float kLoc29RollingPinHalfPi = std::numbers::pi_v<float> / 2.0f;

// A null area, or an object that is not a dummy, contains no point, so callers may pass a layout
// part that was never bound.
bool Loc29RollingPinContains(const L::IObject* area, const Vector2& point)
{
  const auto* dummy = dynamic_cast<const L::CDummyObject*>(area);
  return dummy && dummy->ContainsPoint(point);
}

} // namespace

CLoc29RollingPin::~CLoc29RollingPin() = default;

// Null for -1 and for numbers without a spot, so callers test the result. The pointer lives only
// until CreateItemNodes rebuilds the list.
CLoc29RollingPin::DoughtBallSpot* CLoc29RollingPin::FindSpot(int place) const
{
  for (const auto& spot : m_lSpots)
    if (spot->m_iPlace == place)
      return spot.get();
  return nullptr;
}

// Without an upgrade the count is 0, and then LayDough and CountUnflattenedSpots skip every spot.
int CLoc29RollingPin::PlaceCount() const { return m_pcUpgrade ? m_pcUpgrade->PlaceCount : 0; }

// Returns false for the objects this class keeps to itself and hands the rest to CAutoCooker.
// Automatic objects are sorted out first, so that their dummies and Spine pictures never replace
// the parts of the manual board.
bool CLoc29RollingPin::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  const int type = object->GetTypeID();
  const int place = GetPropertyPlaceNR(object);
  const char* part = GetPropertyApparatusPart(object);
  if (GetPropertyApparatusAutomatic(object)) {
    if (type == L::OBJECT_DUMMY && place == -1) {
      m_pAutoTakeArea = object;
      return false;
    }
    return CAutoCooker::BindLayoutObject(object, kitchen);
  }
  if (type == L::OBJECT_EFFECT && place != -1) {
    if (DoughtBallSpot* spot = FindSpot(place)) {
      spot->SetEffectObject(object);
      return false;
    }
  } else if (type == L::OBJECT_SPINEANIM) {
    if (place == -1) {
      m_pPin = object;
      return false;
    }
    if (DoughtBallSpot* spot = FindSpot(place)) {
      spot->SetBallObject(object);
      return false;
    }
  } else if (type == L::OBJECT_DUMMY) {
    if (Is(part, "Input")) {
      m_pInputArea = object;
      return false;
    }
    if (Is(GetPropertyObjectDepiction(object), "RollArea")) {
      // The offset is taken as the middle of the area. With an offset of 1.0 and a height of 0.6
      // the roll line starts at 0.7 and ends at 1.3.
      m_fRollHeight = object->GetSize().y;
      m_rollPoint.x = object->GetOffset().x;
      m_fRollStartY = object->GetOffset().y - 0.5f * m_fRollHeight;
      return false;
    }
    if (Is(part, "Output")) {
      if (place == -1) {
        m_pTakeArea = object;
        return false;
      }
      // These dummies become the zones UpdateRollLine tests against the roll point. Unlike the
      // parts above they also go on to CAutoCooker.
      for (CItemNode* node : m_lPlaceNodes)
        if (node->m_iPlace == place)
          node->GetItemData().m_extraObjects.push_back(object);
    }
  }
  return CAutoCooker::BindLayoutObject(object, kitchen);
}

void CLoc29RollingPin::CreateItemNodes()
{
  CAutoCooker::CreateItemNodes();
  m_lSpots.clear();
  // One spot for each place up to the maximum, not just those of the current level; loops that
  // must respect the level compare with PlaceCount themselves.
  for (int place = 1; place <= m_iMaxPlaceCount; ++place)
    m_lSpots.push_back(std::make_unique<DoughtBallSpot>(place));
}

void CLoc29RollingPin::RegisterSpineEvents()
{
  CAutoCooker::RegisterSpineEvents();
  for (const auto& spot : m_lSpots)
    spot->RegisterSpineEvents();
  if (m_pPin)
    m_pPin->SetVisible(true);
  // Runs parallel to m_lSpots by index. An entry stays 0 until OnSpotEvent stores the time in the
  // cycle at which that spot's output begins to appear.
  m_lOutputStart.assign(m_lSpots.size(), 0.0f);
  // The steps that need a missing part are skipped rather than failing.
  const std::pair<const L::IObject*, const char*> parts[] = {
      {m_pPin, "pin"}, {m_pInputArea, "input area"}, {m_pTakeArea, "take area"}};
  for (const auto& [object, what] : parts)
    if (!object)
      Platform::System::Log("%s: no %s in the layout; its step is skipped", GetName(), what);
}

// Does nothing when there is no automatic part, so callers need not check the mode first.
template <class Visit>
void CLoc29RollingPin::ForAutomaticOutputs(int place, Visit visit) const
{
  const SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  for (L::IObject* sprite : part->sprites)
    if (GetPropertyPlaceNR(sprite) == place && Is(GetPropertyApparatusPart(sprite), "Output"))
      visit(sprite);
}

void CLoc29RollingPin::RefreshPresentation()
{
  // Calls CApparatus directly, not CAutoCooker, so the cook state and timers of each mode are set
  // up by the two methods below.
  CApparatus::RefreshPresentation();
  if (IsAutomatic())
    PresentAutomatic();
  else
    PresentManual();
  for (const auto& spot : m_lSpots)
    spot->Reset();
}

void CLoc29RollingPin::PresentAutomatic()
{
  // Has to come before the pin is paused below, since StartCooking itself unpauses the pin and
  // plays its default animation.
  StartCooking(false);
  m_fCookTimer = 0.0f;
  m_bWorkingStarted = false;
  if (auto* pin = dynamic_cast<L::CSpineAnimObject*>(m_pPin)) {
    pin->m_bPaused = true;
    pin->SetVisible(true);
  }
  for (const auto& spot : m_lSpots)
    spot->SetBallVisible(false);
  SAutomaticPart* part = GetAutomaticPart();
  if (CSpineAnimation* animation = part ? AnimationOf(part->mainObject) : nullptr) {
    animation->ClearEventListeners();
    animation->SetAnimation("Working", false, 0);
    m_fWorkingLength = animation->GetAnimationDuration("Working");
    // The spot travels as user data and comes back in OnSpotEvent. Places above kSpotEvents get no
    // event, so their entry in m_lOutputStart keeps its 0.
    const Loc29RollingPinListener listener(this, &CLoc29RollingPin::OnSpotEvent);
    for (int place = 1; place <= kSpotEvents; ++place)
      if (DoughtBallSpot* spot = FindSpot(place))
        animation->SetEventListener(("Spot_" + std::to_string(place)).c_str(), &listener, spot);
    animation->SetAnimation("Working", false, 0);
    // The machine idles in "Ready" at first; UpdateAutomaticCycle switches to "Working" when the
    // rest of the cycle is just long enough for it.
    animation->SetAnimation("Ready", true, 0);
    animation->Update(0.0f);
  }
  for (int place = 1; place <= int(m_lSpots.size()); ++place)
    ForAutomaticOutputs(place, [](L::IObject* sprite) {
      sprite->SetVisible(false);
      sprite->SetAlphaI(0);
    });
}

void CLoc29RollingPin::PresentManual()
{
  // x stays the roll area's: the layout was bound before this refresh, and
  // a board away from the kitchen's middle would never flatten its balls.
  m_rollPoint.y = 0.0f;
  m_bSwipeArmed = false;
  auto* pin = dynamic_cast<L::CSpineAnimObject*>(m_pPin);
  CSpineAnimation* animation = pin ? pin->GetAnimation() : nullptr;
  if (!animation)
    return;
  pin->m_bPaused = false;
  animation->SetAnimation(m_szPinAnimation, false, 0);
  // At upgrade level 2 this asks for the skin "LVL2". A level without a skin of its own keeps the
  // one already set.
  const std::string skin = "LVL" + std::to_string(GetUpgradeLevel());
  if (animation->FindSkin(skin.c_str()))
    animation->SetSkin(skin.c_str());
  animation->SetTrackTime(0, 0.0f);
  animation->Update(0.0f);
  m_fPinTimer = m_fPinLength;
  m_fPinLength = animation->GetAnimationDuration(m_szPinAnimation);
  animation->ClearAnimation();
  pin->m_bPaused = true;
}

void CLoc29RollingPin::OnItemArrived(int place)
{
  CAutoCooker::OnItemArrived(place);
  if (!IsAutomatic()) {
    if (DoughtBallSpot* spot = FindSpot(place))
      spot->SetBallVisible(true);
    return;
  }
  // Only visibility changes here. The alpha stays as the fade or FinishCooking left it.
  ForAutomaticOutputs(place, [](L::IObject* sprite) { sprite->SetVisible(true); });
}

// Mirrors AcquireResources: the pin and the spots are requested there beside the base's parts and
// are given back here. Something requested in one of the two needs its counterpart in the other.
void CLoc29RollingPin::ReleaseResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded() || !m_bResourcesHeld)
    return;
  if (m_pPin)
    ReleaseLayoutPart(m_pPin);
  for (const auto& spot : m_lSpots)
    spot->ReleaseResources();
  CAutoCooker::ReleaseResources();
}

void CLoc29RollingPin::AcquireResources()
{
  if (!m_pcLocationData || !m_pcLocationData->IsLoaded())
    return;
  if (m_pPin)
    RequestLayoutPart(m_pPin);
  for (const auto& spot : m_lSpots)
    spot->AcquireResources();
  CAutoCooker::AcquireResources();
}

// Replaces the base's version without calling it. It restarts the part's timer and swaps its taken
// and finished flags for the working flag; the "Working" animation is left to
// UpdateAutomaticCycle.
void CLoc29RollingPin::StartWorking(bool playSound)
{
  // As every appliance, except that the pin starts "Working" itself.
  SAutomaticPart* part = GetAutomaticPart();
  if (!part)
    return;
  if (playSound && !IsSoundPlaying(APPARATUS_SOUND_AUTOMATIC_STARTED))
    PlaySound(APPARATUS_SOUND_AUTOMATIC_STARTED, false);
  // Its output sprites are the pin's own: only the machine itself shows.
  if (part->mainObject)
    part->mainObject->SetVisible(true);
  part->timer = 0.0f;
  if (m_eApparatusState == APPARATUS_STATE_IDLE && !part->hasSpineMain)
    RestartAutomaticEffects(-1);
  for (L::IObject* object : m_lLevelParts)
    object->SetVisible(false);
  part->Set(SAutomaticPart::kTaken | SAutomaticPart::kFinished, false);
  part->Set(SAutomaticPart::kWorking, true);
}

void CLoc29RollingPin::OnItemUsed(int place)
{
  CAutoCooker::OnItemUsed(place);
  if (!IsAutomatic()) {
    if (DoughtBallSpot* spot = FindSpot(place))
      spot->Clear();
    return;
  }
  // RestartsAfterBatch is false, so the pin waits after each output and using that output is what
  // begins the next cycle. A cycle already running is not restarted.
  if (m_eCookState != COOK_COOKING)
    StartCooking(false);
  if (DoughtBallSpot* spot = FindSpot(place))
    spot->Clear();
  // Read again after StartCooking, because the state may have changed. During a cycle the sprite
  // is shown but fully transparent, ready to be faded in.
  const bool cooking = m_eCookState == COOK_COOKING;
  ForAutomaticOutputs(place, [cooking](L::IObject* sprite) {
    sprite->SetVisible(cooking);
    sprite->SetAlphaI(0);
  });
}

void CLoc29RollingPin::UnbindLayout()
{
  for (const auto& spot : m_lSpots)
    spot->Unbind();
  // The listeners carry this object and raw spot pointers, so they must be gone before either can
  // be destroyed.
  if (SAutomaticPart* part = GetAutomaticPart())
    if (CSpineAnimation* animation = AnimationOf(part->mainObject))
      animation->ClearEventListeners();
  m_pPin = m_pInputArea = m_pTakeArea = m_pAutoTakeArea = nullptr;
  CAutoCooker::UnbindLayout();
}

// The cook timer, the delayed parts and the base update run only while enabled, but the drag node
// keeps following the pointer even when disabled. The pin and spot animations belong to the manual
// mode and also run on regardless of m_bEnabled.
void CLoc29RollingPin::Update(const Vector2& pointer, float dt)
{
  const bool automatic = IsAutomatic();
  if (!automatic)
    UpdateVisibleEffects(dt);
  if (m_bEnabled) {
    if (m_eCookState == COOK_COOKING) {
      if (automatic)
        UpdateAutomaticCycle(dt);
      else if (AdvanceBatchTimer(dt))
        FillPlaces(BatchSize());
    } else if (m_eCookState != COOK_IDLE) {
      ZARN_FATAL("%s m_pcItemData->m_eState not defined", GetName());
    }
    if (!automatic)
      UpdateDelayedActive(dt);
    CApparatus::Update(pointer, dt);
  }
  m_pDragNode->Update(pointer, dt);
  if (automatic)
    return;
  UpdatePinAnimation(dt);
  for (const auto& spot : m_lSpots)
    spot->Update(dt);
  // The state is checked afresh, since filling the places above may have ended the batch in this
  // same frame.
  if (m_eCookState == COOK_COOKING)
    UpdateRollLine(dt);
}

// Times the animation to end together with the cycle. With a cycle of 10 and a "Working" length of
// 3, nothing shows until 7; then sound, task and animation start once, the sprites fade in during
// the following frames, and at 10 one place is filled.
void CLoc29RollingPin::UpdateAutomaticCycle(float dt)
{
  m_fCookTimer += dt;
  const float cycle = GetAutomaticCookingTime();
  if (m_fCookTimer >= cycle) {
    FillPlaces(1);
    return;
  }
  if (cycle - m_fCookTimer > m_fWorkingLength)
    return;
  // The flag lets the start happen once per cycle; FinishCooking and PresentAutomatic clear it.
  if (!m_bWorkingStarted) {
    m_bWorkingStarted = true;
    PlaySound(APPARATUS_SOUND_STARTED, true);
    PlaySound(APPARATUS_SOUND_WORKING, false);
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
    if (SAutomaticPart* part = GetAutomaticPart())
      if (CSpineAnimation* animation = AnimationOf(part->mainObject))
        animation->SetAnimation("Working", false, 0);
    return;
  }
  for (size_t i = 0; i < m_lSpots.size() && i < m_lOutputStart.size(); ++i) {
    if (m_lSpots[i]->IsFlattened())
      continue;
    // Never zero or negative, because a timer that has reached the cycle returned above. The
    // sprite is opaque halfway between its start and the end: with a start of 8 and a cycle of 10,
    // alpha is 0.33 at 8.5 and 1 at 9. Before its start the value is negative and is clamped to 0.
    const float left = cycle - m_fCookTimer;
    const float alpha = std::clamp((m_fCookTimer - m_lOutputStart[i]) / left, 0.0f, 1.0f);
    ForAutomaticOutputs(m_lSpots[i]->m_iPlace, [alpha](L::IObject* sprite) { sprite->SetAlphaF(alpha); });
  }
}

void CLoc29RollingPin::OnSpotEvent(const CSpineAnimation::SEventFunctionParams& params)
{
  auto* spot = static_cast<DoughtBallSpot*>(params.userData);
  // The user data is compared with the owned spots before it is dereferenced, so an event for a
  // spot that no longer exists is ignored.
  const auto owned = std::find_if(m_lSpots.begin(), m_lSpots.end(), [spot](const auto& s) { return s.get() == spot; });
  if (owned == m_lSpots.end() || !params.event)
    return;
  const size_t index = size_t(owned - m_lSpots.begin());
  // Turns a time within the animation into a time within the cycle. An event at 1 in a "Working"
  // of length 3 and a cycle of 10 gives 1 + 10 - 3 = 8.
  if (index < m_lOutputStart.size())
    m_lOutputStart[index] = params.event->time + GetAutomaticCookingTime() - m_fWorkingLength;
  if (spot->IsFlattened())
    return;
  ForAutomaticOutputs(spot->m_iPlace, [](L::IObject* sprite) {
    sprite->SetVisible(true);
    sprite->SetAlphaI(0);
  });
}

// Moves the roll point along a sine, fast at first and slowing toward the far edge. With a start
// of 0.7 and a height of 0.6, half the cooking time puts it at about 1.12, already past the
// middle. A cooking time of 0 puts it straight at the end.
void CLoc29RollingPin::UpdateRollLine(float /*dt*/)
{
  const float duration = GetCookingTime();
  const float progress = duration > 0.0f ? m_fCookTimer / duration : 1.0f;
  m_rollPoint.y = std::sin(progress * kLoc29RollingPinHalfPi) * m_fRollHeight + m_fRollStartY;
  // A single point is tested, so a place's zone must cover the x of the roll area to be hit.
  // StartFlattening is called in every frame the point is inside, so it has to bear repeated
  // calls.
  for (CItemNode* node : m_lPlaceNodes) {
    const std::vector<L::IObject*>& zones = node->GetItemData().m_extraObjects;
    const bool passed =
        std::any_of(zones.begin(), zones.end(), [this](const L::IObject* zone) { return Loc29RollingPinContains(zone, m_rollPoint); });
    if (!passed)
      continue;
    if (DoughtBallSpot* spot = FindSpot(node->m_iPlace))
      spot->StartFlattening();
  }
}

void CLoc29RollingPin::UpdatePinAnimation(float dt)
{
  if (m_fPinTimer > m_fPinLength)
    return;
  m_fPinTimer += dt;
  const float length = m_fPinLength;
  // The two halves meet at the middle and the pose ends at the full length. For a length of 2,
  // time 0.5 gives a pose of 0.71, time 1 gives 1, time 1.5 gives 1.5 and time 2 gives 2.
  const float half = length / 2.0f;
  const float t = m_fPinTimer;
  // Fast at first, then slowing down to the top.
  const float pose = t <= half ? std::sin(t / half * kLoc29RollingPinHalfPi) * half
                               : half - (std::cos((t - half) * std::numbers::pi_v<float> / half) - 1.0f) * half / 2.0f;
  // The pose divides by half the length, so for a length of 0 it is ignored and the pin goes to
  // its last frame.
  const float progress = length > 0.0f ? std::clamp(pose / length, 0.0f, 1.0f) : 1.0f;
  auto* pin = dynamic_cast<L::CSpineAnimObject*>(m_pPin);
  CSpineAnimation* animation = pin ? pin->GetAnimation() : nullptr;
  if (!animation)
    return;
  const char* name = pin->m_pAnimationName->GetValue();
  if (!animation->DoesAnimationExist(name))
    return;
  animation->SetAnimation(name, false, 0);
  // The progress is scaled to the pin object's own animation, which need not be as long as the
  // "Rolling" one that m_fPinLength was measured from.
  animation->SetTrackTime(0, progress * animation->GetAnimationDuration(name));
  pin->Tick(0.01f);
}

bool CLoc29RollingPin::HasUnflattenedBall() const
{
  return std::any_of(m_lSpots.begin(), m_lSpots.end(), [](const auto& spot) { return spot->HasUnflattenedBall(); });
}

bool CLoc29RollingPin::IsRollDirection(const Vector2& point) const
{
  const float dx = point.x - m_swipeStart.x;
  const float dy = point.y - m_swipeStart.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  if ((d > 0.0001f ? dy / d : dy) > kSwipeDirection)
    return true;
  return HitTest(point);
}

// One wrong direction disarms the swipe until the next tap. The distance is compared squared, so a
// move of (0.1, 0.29) gives 0.094 and starts the roll. It returns false even then, so the move is
// not claimed.
bool CLoc29RollingPin::OnPointerMove(const Vector2& point, IItemNode* dragged)
{
  if (m_bSwipeArmed) {
    if (!IsRollDirection(point)) {
      m_bSwipeArmed = false;
    } else {
      const float dx = point.x - m_swipeStart.x;
      const float dy = point.y - m_swipeStart.y;
      if (dx * dx + dy * dy > kSwipeDistance) {
        m_bSwipeArmed = false;
        StartCooking(true);
        // Counted right at the start, before UpdateRollLine can reach a spot. The automatic mode
        // counts in FinishCooking instead.
        if (GetLocationNr() == kLocation29 && !IsAutomatic())
          CountUnflattenedSpots();
      }
    }
  }
  CApparatus::OnPointerMove(point, dragged);
  return false;
}

void CLoc29RollingPin::CountUnflattenedSpots()
{
  for (const auto& spot : m_lSpots)
    if (spot->m_iPlace <= PlaceCount() && !spot->IsFlattened())
      AddKitchenCounter(1343, kRollCount);
}

bool CLoc29RollingPin::OnPointerUp(const Vector2& point, IItemNode* dragged)
{
  // Lifting the pointer ends the gesture, so the tap and the swipe must be one unbroken movement.
  m_bSwipeArmed = false;
  return CApparatus::OnPointerUp(point, dragged);
}

void CLoc29RollingPin::ResetForLevel()
{
  CAutoCooker::ResetForLevel();
  if (!IsAutomatic())
    return;
  // Drops the spot listeners; PresentAutomatic registers them again at the next refresh.
  if (SAutomaticPart* part = GetAutomaticPart())
    if (CSpineAnimation* animation = AnimationOf(part->mainObject))
      animation->ClearEventListeners();
}

bool CLoc29RollingPin::TakeDough(const Vector2& point, IItemNode** dragSlot)
{
  if (!Loc29RollingPinContains(IsAutomatic() ? m_pAutoTakeArea : m_pTakeArea, point))
    return false;
  // Only the first flattened spot in place order is considered. When its node cannot be given out,
  // the tap is refused even if a later spot has dough ready.
  const auto first = std::find_if(m_lSpots.begin(), m_lSpots.end(), [](const auto& s) { return s->IsFlattened(); });
  if (first == m_lSpots.end())
    return false;
  const int place = (*first)->m_iPlace;
  CItemNode* node = FindInTakeOrder([place](const CItemNode* n) { return n->m_iPlace == place; });
  // A spot flattens before the roll ends: only dough that is on its place
  // can be taken.
  if (!node || !node->m_bEnabled || !node->m_bActive || node->m_bTakeable)
    return false;
  HandOutItem(*m_pDragNode, *node, dragSlot, [this, node] { TakeItem(node); });
  return true;
}

// Fills every spot of the current level with one tap. A placed event goes out for each of them,
// also for a ball that already lay there, but the sound plays only if at least one ball is new.
void CLoc29RollingPin::LayDough()
{
  bool laid = false;
  for (const auto& spot : m_lSpots) {
    if (spot->m_iPlace > PlaceCount())
      continue;
    // Must be read before PlaceBall, which makes the ball visible.
    laid = laid || !spot->IsBallVisible();
    spot->PlaceBall();
    SendApparatusEvent(EUserEventType::Placed, m_pcBaseIngredient ? m_pcBaseIngredient->GetName() : nullptr,
                       spot->m_iPlace);
  }
  if (laid)
    PlaySound(APPARATUS_SOUND_HEAP_OBJ_DROPED_ON_COMBINER, false);
}

int CLoc29RollingPin::OnTap(const Vector2& point, IItemNode** dragSlot)
{
  // Taking dough comes first, so finished dough can be taken in either mode and also while the pin
  // is still rolling.
  if (TakeDough(point, dragSlot))
    return kTapDragStarted;
  if (IsAutomatic() || m_iRepairState == REPAIR_REPAIRED || !m_bEnabled)
    return kTapNotHandled;
  if (TapRepairButton(point))
    return kTapUsed;
  // No new dough and no new swipe until both the batch and the pin's movement are over.
  if (m_eCookState == COOK_COOKING || m_fPinTimer < m_fPinLength)
    return kTapNotHandled;
  // With dough on the board a tap on the apparatus arms the swipe and ends here, so it does not
  // also lay dough. With no ball left to flatten, the tap falls through to the input area.
  if (HitTest(point) && HasUnflattenedBall()) {
    m_bSwipeArmed = true;
    m_swipeStart = point;
    m_rollPoint.y = m_fRollStartY;
    return kTapUsed;
  }
  if (Loc29RollingPinContains(m_pInputArea, point))
    LayDough();
  return kTapNotHandled;
}

void CLoc29RollingPin::TakeItem(CItemNode* place)
{
  CAutoCooker::TakeItem(place);
  if (!IsAutomatic()) {
    if (DoughtBallSpot* spot = FindSpot(place->m_iPlace))
      spot->SetBallVisible(false);
    return;
  }
  ForAutomaticOutputs(place->m_iPlace, [](L::IObject* sprite) { sprite->SetVisible(false); });
}

void CLoc29RollingPin::FinishCooking(bool playSound)
{
  CAutoCooker::FinishCooking(playSound);
  if (!IsAutomatic())
    return;
  // Must run before the loop below marks all spots as flattened, or nothing would be counted. A
  // silent finish is not counted.
  if (GetLocationNr() == kLocation29 && playSound)
    for (const auto& spot : m_lSpots)
      if (!spot->IsFlattened())
        AddKitchenCounter(1343, kRollCount);
  if (SAutomaticPart* part = GetAutomaticPart())
    if (CSpineAnimation* animation = AnimationOf(part->mainObject))
      animation->SetAnimation("Ready", true, 0);
  m_bWorkingStarted = false;
  // Brings the outputs to full opacity whatever the fade had reached, and marks the spots
  // flattened, which TakeDough requires.
  for (const auto& spot : m_lSpots) {
    spot->SetFlattened(true);
    ForAutomaticOutputs(spot->m_iPlace, [](L::IObject* sprite) { sprite->SetAlphaI(255); });
  }
}

void CLoc29RollingPin::StartCooking(bool playSound)
{
  // By hand, a roll cannot restart while the pin is still moving. The automatic mode is never held
  // back by this timer.
  if (!IsAutomatic() && m_fPinTimer < m_fPinLength)
    return;
  CAutoCooker::StartCooking(playSound);
  // A manual roll reports to the tasks here; an automatic one does so in UpdateAutomaticCycle when
  // "Working" begins, so that neither is reported twice.
  if (!IsAutomatic())
    if (ITasksManager* tasks = m_pcGameData ? m_pcGameData->GetTasksManager() : nullptr)
      tasks->OnApparatusUsed(GetName());
  // Sets UpdatePinAnimation going again, which runs until this timer has passed m_fPinLength.
  m_fPinTimer = 0.0f;
  m_bSwipeArmed = false;
  if (auto* pin = dynamic_cast<L::CSpineAnimObject*>(m_pPin)) {
    pin->m_bPaused = false;
    pin->AnimationPlayDefault();
  }
}

// Called for its side effect: the ball of that place is shown flat. The result is always null and
// the dish is ignored.
CItemData* CLoc29RollingPin::FindOutputItem(const char* /*dish*/, int place)
{
  if (DoughtBallSpot* spot = FindSpot(place))
    spot->ShowFlattened();
  return nullptr;
}

// The heap's position is the input area's offset, or the origin when the layout has no input area.
Vector2 CLoc29RollingPin::GetPartPosition(const char* part, int place)
{
  if (place == -1 && Is(part, "HeapItem"))
    return m_pInputArea ? m_pInputArea->GetOffset() : Vector2{0.0f, 0.0f};
  return CAutoCooker::GetPartPosition(part, place);
}

} // namespace Ovenfly
