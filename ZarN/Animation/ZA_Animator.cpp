/*
 * Keeps the list of animator kinds, loads an animator by its stored kind name, and gives players
 * their basic time stepping. LoadAnimator reads the name and size, finds the kind in the list and
 * leaves the rest of the entry to that kind's loader. A player moves its time in StepTime, which
 * applies the loop mode and then calls OnTimeChanged for derived players to react.
 */
#include "ZarN/Animation/ZA_Animator.h"

#include "ZarN/Animation/ZA_AnimatorMix.h"
#include "ZarN/Animation/ZA_AnimatorTracks.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Zarn::Animation {

namespace {

// Head of a linked list threaded through the kinds themselves, so a registered kind must stay
// alive until it is unregistered.
SAnimatorKind* g_firstKind = nullptr;

// Shorter durations count as none, which also keeps std::fmod in StepTime away from a zero period.
constexpr float kMinDuration = 0.0001f;

// The built-in kinds live from static initialisation to exit. They are
// registered here because this file is linked whenever anything loads.
struct SBuiltInKinds {
  SBuiltInKinds()
  {
    RegisterAnimatorKind(&g_KindMixByHand, "MixByHand", LoadMixByHand);
    RegisterAnimatorKind(&g_KindMixByValue, "MixByValue", LoadMixByValue);
    RegisterAnimatorKind(&g_KindSwitch, "Switch", LoadSwitch);
    RegisterAnimatorKind(&g_KindTracks, "Tracks", LoadTracks);
  }
  ~SBuiltInKinds()
  {
    UnregisterAnimatorKind(&g_KindTracks);
    UnregisterAnimatorKind(&g_KindSwitch);
    UnregisterAnimatorKind(&g_KindMixByValue);
    UnregisterAnimatorKind(&g_KindMixByHand);
  }
};

// std::fmod keeps the sign of its first argument: -1 with period 4 gives -1, which becomes 3 here.
float PositiveMod(float value, float period)
{
  float m = std::fmod(value, period);
  if (m < 0.0f)
    m += period;
  return m;
}

// Ping-pong folds a time that ran past an end back into [0, duration],
// bouncing at both ends as often as the step needs; the direction flips after
// an odd number of bounces.
float BounceForward(float time, float duration, bool& forward)
{
  // With duration 2, time 3 gives m = 3, so the result is 1 with the direction flipped; time 5
  // bounces twice and gives 1 with the direction kept.
  const float m = PositiveMod(time, 2.0f * duration);
  if (m < duration)
    return m;
  forward = !forward;
  return 2.0f * duration - m;
}

float BounceBackward(float time, float duration, bool& forward)
{
  // With duration 2, time -0.5 bounces once to 0.5 and flips; time -3 gives m = 3, bounces at both
  // ends and ends at 1 without a flip.
  const float m = PositiveMod(-time, 2.0f * duration);
  if (m <= duration) {
    forward = !forward;
    return m;
  }
  return 2.0f * duration - m;
}

} // namespace

SAnimatorKind g_KindMixByHand;
SAnimatorKind g_KindMixByValue;
SAnimatorKind g_KindSwitch;
SAnimatorKind g_KindTracks;

namespace {
// Defined after the four kinds, so it is constructed after them and destroyed before them.
SBuiltInKinds g_builtInKinds;
}

void RegisterAnimatorKind(SAnimatorKind* kind, const char* name, AnimatorLoader loader)
{
  if (FindAnimatorKind(name))
    ZARN_FATAL("\"%s\" already registered", name);
  kind->name = name;
  kind->loader = loader;
  kind->next = g_firstKind;
  g_firstKind = kind;
}

SAnimatorKind* FindAnimatorKind(const char* name)
{
  for (SAnimatorKind* kind = g_firstKind; kind; kind = kind->next)
    if (std::strcmp(kind->name, name) == 0)
      return kind;
  return nullptr;
}

void UnregisterAnimatorKind(SAnimatorKind* kind)
{
  // Walks the links rather than the kinds, so removing the first kind needs no special case. A
  // kind that is not in the list changes nothing.
  for (SAnimatorKind** link = &g_firstKind; *link; link = &(*link)->next)
    if (*link == kind) {
      *link = kind->next;
      kind->next = nullptr;
      return;
    }
}

uint32_t ReadU32(VirtualFileSystem::CFile* file) { return static_cast<uint32_t>(file->ReadInt32()); }

CAnimator* LoadAnimator(VirtualFileSystem::CFile* file, const char* context, CNamedParamList* params, void* user1,
                        void* user2)
{
  if (file->IsEof())
    return nullptr;
  char kindName[256];
  file->ReadString(kindName, sizeof kindName);
  const uint32_t size = ReadU32(file);
  SAnimatorKind* kind = FindAnimatorKind(kindName);
  if (!kind) {
    // The size counts from just after its own field, so it covers the version too. The end is held
    // to the file size in case the stored size reaches past it.
    const int64_t end = std::min<int64_t>(static_cast<int64_t>(file->Tell()) + size, file->GetSize());
    file->SeekSet(static_cast<int>(end));
    return nullptr;
  }
  const uint16_t version = static_cast<uint16_t>(file->ReadInt16());
  return kind->loader(version, file, context, params, user1, user2);
}

// A list created here is owned whatever the caller passed for ownsParams.
CAnimator::CAnimator(SAnimatorKind* kind, CNamedParamList* params, bool ownsParams)
    : kind(kind), params(params ? params : new CNamedParamList), ownsParams(params ? ownsParams : true)
{
}

CAnimator::~CAnimator()
{
  if (ownsParams)
    delete params;
}

// A null attachment or target array gives an empty vector, whatever the count.
CAnimator::CPlayer::CPlayer(CAnimator* animator, const SAttachment* attachments, void* const* targets, int count,
                            CNamedParamList* params)
    : animator(animator),
      params(params ? params : new CNamedParamList),
      ownsParams(params == nullptr),
      attachments(attachments, attachments + (attachments ? count : 0)),
      targets(targets, targets + (targets ? count : 0)),
      attachmentCount(count)
{
}

CAnimator::CPlayer::~CPlayer()
{
  if (ownsParams)
    delete params;
}

void CAnimator::CPlayer::CollectPlayers(std::vector<CPlayer*>& out, const SAnimatorKind* kindFilter)
{
  if (!kindFilter || animator->kind == kindFilter)
    out.push_back(this);
}

void CAnimator::CPlayer::Advance(float dt)
{
  if (!paused)
    StepTime(dt);
}

void CAnimator::CPlayer::StepTime(float dt)
{
  const float step = speed * dt;
  // A negative speed or dt reverses the movement without touching the direction flag.
  const bool movingForward = forward ? step >= 0.0f : step < 0.0f;
  const float distance = std::fabs(step);

  if (duration < kMinDuration) {
    time = 0.0f;
  } else if (movingForward) {
    time += distance;
    if (time >= duration) {
      switch (loopMode) {
      case kLoopClamp: time = duration; break;
      // With duration 2, time 5 wraps to fmod(3, 2) = 1.
      case kLoopRepeat: time = std::fmod(time - duration, duration); break;
      default: time = BounceForward(time, duration, forward); break;
      }
    }
  } else {
    time -= distance;
    if (time <= 0.0f) {
      switch (loopMode) {
      case kLoopClamp: time = 0.0f; break;
      // time is zero or negative here: with duration 2, -0.5 becomes 1.5, and exactly 0 becomes 2.
      case kLoopRepeat: time = duration + std::fmod(time, duration); break;
      default: time = BounceBackward(time, duration, forward); break;
      }
    }
  }
  // Called even when the time did not move, as with a duration that is too short.
  OnTimeChanged();
}

} // namespace Zarn::Animation
