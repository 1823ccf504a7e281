/*
 * Drives the soda machine's animations, with one behaviour for levels 0 and 1, one for level 2 and
 * one for level 3. Each Setup registers Spine listeners and starts the first filling; from then on
 * animation events, not a timer, move the work along. The default behaviour fills one drink, while
 * the other two queue bottles over several places and share the position and shifting code. All of
 * them work on the machine's m_abBottleReady flags, and squirt events switch the emitters and
 * count fillings.
 */
#include "Src/Apparatus/Location25/ovLoc25SodaBehaviours.h"

#include <algorithm>
#include <cstdint>

#include "Framework/Core/ulFunction.h"
#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Game/ovApparatusNames.h"

namespace Ovenfly {

namespace {

using Ulmara::CSpineAnimation;
using Loc25SodaBehavioursSpineParams = CSpineAnimation::SEventFunctionParams;

// The user data holds the place number itself in the pointer's bits, so it must not be followed as
// an address.
int PlaceOf(const Loc25SodaBehavioursSpineParams& params) { return int(reinterpret_cast<intptr_t>(params.userData)); }

// The length of what the object plays on track 0, or of its first animation
// when it plays nothing; 0 without an object.
float TrackDuration(const Ulmara::Layout::IObject* object)
{
  const CSpineAnimation* animation = AnimationOf(object);
  if (!animation)
    return 0.0f;
  const char* name = animation->GetCurrentAnimationName(0);
  if (!name && animation->GetAnimationCount() > 0)
    name = animation->GetAnimationName(0);
  return name ? animation->GetAnimationDuration(name) : 0.0f;
}

// Impl is deduced from both the object and the member, so the handler must be declared in the same
// class as the passed pointer; an inherited handler has the base's type and would not compile.
template <class Impl>
void Listen(CLoc25SodaMachine& machine, const char* part, int kind, const char* event, Impl* impl,
            void (Impl::*member)(const Loc25SodaBehavioursSpineParams&))
{
  machine.RegisterSpineListener(part, kind, event, Ulmara::FunctionMember<Impl, void, const Loc25SodaBehavioursSpineParams&>(impl, member));
}

} // namespace

// Levels 0 and 1.

void CLoc25SodaMachine::DefaultApparatusImpl::Setup()
{
  // Old listeners go first, so running Setup again does not leave an event handled twice.
  m_machine.ClearSpineListeners();
  // The completion listener takes no event name; the two below wait for named events inside the
  // animation.
  Listen(m_machine, "Apparatus", 1, nullptr, this, &DefaultApparatusImpl::OnAnimationComplete);
  Listen(m_machine, "Apparatus", 2, "squirt", this, &DefaultApparatusImpl::OnSquirt);
  Listen(m_machine, "Apparatus", 2, "squirt_stop", this, &DefaultApparatusImpl::OnSquirtStop);
  m_machine.PlaySpine("Apparatus", "animation", -1, false);
  m_machine.PlaySound(APPARATUS_SOUND_WORKING, true);
  m_machine.ShowStateParts("Active", false);
  m_machine.ShowStateParts("Idle", true);
  m_machine.StopAllEmitters();
  const CSpineAnimation* animation = AnimationOf(m_machine.FindSpine("Apparatus", -1));
  // The length of the first animation is passed on, so that one run of it can match the level's
  // cooking time.
  if (animation && animation->GetAnimationCount() > 0)
    m_machine.StretchToCookingTime(animation->GetAnimationDuration(animation->GetAnimationName(0)));
}

void CLoc25SodaMachine::DefaultApparatusImpl::OnAnimationComplete(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  // The drink is ready only when the whole animation has ended, not when the squirt stops.
  m_machine.m_abBottleReady[0] = true;
  m_machine.ShowStateParts("Active", true);
  m_machine.ShowStateParts("Idle", false);
}

void CLoc25SodaMachine::DefaultApparatusImpl::OnSquirt(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  if (m_machine.m_bEventsEnabled)
    m_machine.StartActiveEmitters(-1, false);
}

void CLoc25SodaMachine::DefaultApparatusImpl::OnSquirtStop(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  if (!m_machine.m_bEventsEnabled)
    return;
  m_machine.StopActiveEmitters(-1);
  // A filling is counted when the squirt ends, and only with events enabled, so a replayed pose
  // adds none.
  m_machine.CountFilling();
}

void CLoc25SodaMachine::DefaultApparatusImpl::OnTaken()
{
  m_machine.PoseSpine("Apparatus", "animation", -1, 0.0f, false);
  m_machine.ShowStateParts("Active", false);
  m_machine.ShowStateParts("Idle", true);
}

// Posing the full drink replays its squirt, which is no new filling.
void CLoc25SodaMachine::DefaultApparatusImpl::OnReturned()
{
  m_machine.m_bEventsEnabled = false;
  m_machine.PoseSpine("Apparatus", "animation", -1, 1.0f, false);
  m_machine.ShowStateParts("Active", true);
  m_machine.ShowStateParts("Idle", false);
  m_machine.m_bEventsEnabled = true;
}

void CLoc25SodaMachine::DefaultApparatusImpl::OnUsed()
{
  m_machine.PlaySpine("Apparatus", "animation", -1, false);
  m_machine.PlaySound(APPARATUS_SOUND_WORKING, true);
}

// Level 2.

bool CLoc25SodaMachine::Lvl2ApparatusImpl::IsReady(int place) const
{
  return place >= 1 && place <= kPositions && m_machine.m_abBottleReady[place - 1];
}

float CLoc25SodaMachine::Lvl2ApparatusImpl::Progress(int place) const
{
  const CSpineAnimation* animation = AnimationOf(m_machine.FindSpine("Apparatus", place));
  const float duration = TrackDuration(m_machine.FindSpine("Apparatus", place));
  // The result is the share of the animation already played, such as 0.25 for 0.5 s of 2 s.
  // Without an animation or a length it is 0, which also avoids dividing by zero.
  return animation && duration > 0.0f ? animation->GetAnimationTime(0) / duration : 0.0f;
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::SetupBottles(const char* const* positionEvents, int count)
{
  m_aiPasses.fill(0);
  m_bMoving = false;
  // This removes the listeners of the whole machine, so a Setup must call SetupBottles before it
  // adds its own.
  m_machine.ClearSpineListeners();
  for (int i = 0; i < count; ++i)
    Listen(m_machine, "Apparatus", 2, positionEvents[i], this, &Lvl2ApparatusImpl::OnPosition);
  m_machine.ShowStateParts("Active", false);
  m_machine.ShowStateParts("Idle", true);
  m_machine.StopAllEmitters();
  // The bottles of all places wait at the start of their animation until they are started one by
  // one.
  for (int place = 1; place <= m_machine.PlaceCount(); ++place)
    m_machine.PoseSpine("Apparatus", "bottle", place, 0.0f, false);
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::Setup()
{
  static const char* const kEvents[] = {"1st_position", "2nd_position"};
  SetupBottles(kEvents, 2);
  Listen(m_machine, "Apparatus", 2, "squirt", this, &Lvl2ApparatusImpl::OnSquirt);
  Listen(m_machine, "Apparatus", 2, "squirt_stop", this, &Lvl2ApparatusImpl::OnSquirtStop);
  StartBottle(1);
  // This comes after StartBottle, so the length is read from the animation that place 1 now plays.
  m_machine.StretchToCookingTime(TrackDuration(m_machine.FindSpine("Apparatus", 1)));
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::StartBottle(int place)
{
  m_machine.PlaySpine("Apparatus", "bottle", place, false);
  m_machine.PlaySpine("Track", "track", -1, true);
  m_machine.PlaySpine("Door", "door", -1, false);
  m_bMoving = true;
  m_machine.PlaySound(APPARATUS_SOUND_WORKING, true);
}

// A bottle passes PlaceCount - p positions before it stops at position p.
void CLoc25SodaMachine::Lvl2ApparatusImpl::OnPosition(const Loc25SodaBehavioursSpineParams& params)
{
  const int place = PlaceOf(params);
  if (place < 1 || place > 3)
    return;
  // Example with 2 places: bottle 2 stops at its first event, as 2 - 0 is 2. Bottle 1 sees 2 - 0,
  // counts one pass, and stops at its second event, as 2 - 1 is 1.
  if (m_machine.PlaceCount() - m_aiPasses[place - 1] != place || IsReady(place)) {
    ++m_aiPasses[place - 1];
    return;
  }
  m_bMoving = false;
  // The flag has to be set before the search below, or the bottle that just arrived would be
  // started again.
  m_machine.m_abBottleReady[place - 1] = true;
  m_machine.StopSpine("Track", -1);
  m_machine.StopSpine("Apparatus", place);
  m_machine.ShowStateParts("Active", true);
  m_machine.ShowStateParts("Idle", false);
  // Posing the bottle at its own progress holds it at the spot it reached instead of at either
  // end.
  m_machine.PoseSpine("Apparatus", "bottle", place, Progress(place), false);
  // The lowest place that is not ready is next; once all are ready, nothing starts and m_bMoving
  // stays false.
  for (int next = 1; next <= m_machine.PlaceCount(); ++next)
    if (!IsReady(next)) {
      StartBottle(next);
      break;
    }
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::OnSquirt(const Loc25SodaBehavioursSpineParams& params)
{
  if (!m_machine.m_bEventsEnabled)
    return;
  // The track halts under a bottle that is still being filled; an event from a bottle already at
  // its position leaves it alone.
  if (!IsReady(PlaceOf(params)))
    m_machine.StopSpine("Track", -1);
  m_machine.StartActiveEmitters(-1, false);
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::OnSquirtStop(const Loc25SodaBehavioursSpineParams& params)
{
  if (!m_machine.m_bEventsEnabled)
    return;
  if (!IsReady(PlaceOf(params)))
    m_machine.PlaySpine("Track", "track", -1, true);
  m_machine.StopActiveEmitters(-1);
  m_machine.CountFilling();
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::OnTaken()
{
  // Drinks are taken from and returned to place 1, so only its bottle is posed here and in
  // OnReturned.
  m_machine.PoseSpine("Apparatus", "bottle", 1, 0.0f, false);
  m_machine.ShowStateParts("Active", false);
  m_machine.ShowStateParts("Idle", true);
}

// Posing the full bottle replays its events, which must not fill again.
void CLoc25SodaMachine::Lvl2ApparatusImpl::OnReturned()
{
  m_machine.m_bEventsEnabled = false;
  m_machine.PoseSpine("Apparatus", "bottle", 1, 1.0f, false);
  m_machine.ShowStateParts("Active", true);
  m_machine.ShowStateParts("Idle", false);
  m_machine.m_bEventsEnabled = true;
}

void CLoc25SodaMachine::Lvl2ApparatusImpl::OnUsed() { ShiftBottles(); }

void CLoc25SodaMachine::Lvl2ApparatusImpl::ShiftBottles()
{
  m_aiPasses.fill(0);
  m_bMoving = false;
  const int count = m_machine.PlaceCount();
  // Each bottle hands its progress to the place before it: with 3 places, 2 goes to 1 and then 3
  // goes to 2. Going upwards matters, since place 2 must be read before the progress of place 3
  // overwrites it.
  for (int place = 2; place - 1 < count; ++place) {
    // Both values are read first, because the lines below clear the flag and may pose this place
    // anew.
    const bool wasReady = IsReady(place);
    const float progress = Progress(place);
    m_machine.PoseSpine("Apparatus", "bottle", place - 1, progress, progress > 0.0f);
    if (place <= kPositions)
      m_machine.m_abBottleReady[place - 1] = false;
    if (wasReady)
      m_machine.PoseSpine("Apparatus", "bottle", place, 0.0f, false);
  }
  // No bottle follows the last place, so it starts empty again. With a single place the loop does
  // not run, and this is all that happens.
  if (count >= 1 && count <= kPositions) {
    m_machine.m_abBottleReady[count - 1] = false;
    m_machine.PoseSpine("Apparatus", "bottle", count, 0.0f, false);
  }
}

// Level 3.

void CLoc25SodaMachine::Lvl3ApparatusImpl::Setup()
{
  static const char* const kEvents[] = {"1st_position", "2nd_position", "3rd_position"};
  // StartBottle does nothing while this flag is set, so it is cleared before the first bottle is
  // started below.
  m_bBaseRunning = false;
  SetupBottles(kEvents, 3);
  Listen(m_machine, "Base", 2, "squirt", this, &Lvl3ApparatusImpl::OnSquirt);
  Listen(m_machine, "Base", 2, "squirt_stop", this, &Lvl3ApparatusImpl::OnSquirtStop);
  Listen(m_machine, "Base", 2, "bottle_stop", this, &Lvl3ApparatusImpl::OnBottleStop);
  m_machine.PoseSpine("Base", "filling_bottle", -1, 0.0f, false);
  m_machine.PoseSpine("Track", "track", -1, 0.0f, false);
  StartBottle(1);
  // A bottle is first filled on the base and then travels, so both lengths are added: 1.5 s and
  // 2.5 s give 4 s.
  m_machine.StretchToCookingTime(TrackDuration(m_machine.FindSpine("Apparatus", 1)) +
                                 TrackDuration(m_machine.FindSpine("Base", -1)));
}

void CLoc25SodaMachine::Lvl3ApparatusImpl::StartBottle(int /*place*/)
{
  // The place is not used, since the base fills a bottle before its place is known; OnBottleStop
  // picks the place. A call while the base is running changes nothing.
  if (m_bBaseRunning)
    return;
  m_bBaseRunning = true;
  m_machine.PlaySpine("Base", "filling_bottle", -1, false);
  m_machine.PlaySpine("BackTrack", "back_track", -1, false);
  m_machine.PlaySound(APPARATUS_SOUND_WORKING, true);
}

void CLoc25SodaMachine::Lvl3ApparatusImpl::OnBottleStop(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  m_bMoving = true;
  for (int place = 1; place <= m_machine.PlaceCount(); ++place) {
    const CSpineAnimation* animation = AnimationOf(m_machine.FindSpine("Apparatus", place));
    // Places that are ready or already have a bottle on its way are passed over. Example: with
    // place 1 ready, place 2 at 0.8 s and place 3 at 0, the new bottle goes to place 3.
    if (IsReady(place) || (animation && animation->GetAnimationTime(0) > 0.0f))
      continue;
    m_machine.StopSpine("BackTrack", -1);
    m_machine.PlaySpine("Apparatus", "bottle", place, true);
    m_machine.PlaySpine("Track", "track", -1, true);
    return;
  }
}

void CLoc25SodaMachine::Lvl3ApparatusImpl::OnSquirt(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  // The squirt events come from the base here, so posing a bottle in OnReturned does not raise
  // them and m_bEventsEnabled is not checked.
  m_machine.StopSpine("BackTrack", -1);
  m_machine.StartActiveEmitters(-1, false);
}

void CLoc25SodaMachine::Lvl3ApparatusImpl::OnSquirtStop(const Loc25SodaBehavioursSpineParams& /*params*/)
{
  // The back track runs again in a loop after the squirt, until OnBottleStop finds a place for the
  // bottle and stops it.
  m_machine.PlaySpine("BackTrack", "back_track", -1, true);
  m_machine.StopActiveEmitters(-1);
  m_machine.CountFilling();
}

void CLoc25SodaMachine::Lvl3ApparatusImpl::ShiftBottles()
{
  const int last = std::min(m_machine.GetUpgradeLevel(), kPositions);
  for (int place = 1; place <= last; ++place)
    if (IsReady(place)) {
      m_machine.PlaySpine("Track", "track", -1, true);
      break;
    }
  Lvl2ApparatusImpl::ShiftBottles();
}

} // namespace Ovenfly
