#include "Platform/Spine/AnimationState.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SpineHooks.h"

#include <algorithm>
#include <cmath>

namespace Platform::Spine {

namespace {

bool KeyedByChain(const TrackEntry* from, const PropertyKey& key)
{
  for (; from; from = from->mixingFrom)
    if (from->animation->Keys(key))
      return true;
  return false;
}

bool FromSetup(MixBlend blend)
{
  return blend == MixBlend::Setup || blend == MixBlend::First;
}

} // namespace

float TrackEntry::AnimationTime() const
{
  if (loop) {
    float duration = animationEnd - animationStart;
    return duration == 0 ? animationStart : std::fmod(trackTime, duration) + animationStart;
  }
  return std::min(trackTime + animationStart, animationEnd);
}

AnimationState::AnimationState(const AnimationStateData& stateData) : data(stateData) {}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::EmptyAnimation()
{
  static const Animation empty("<empty>", {});
  return &empty;
}

TrackEntry* AnimationState::GetCurrent(int track) const
{
  return track >= 0 && track < TrackCount() ? m_tracks[track] : nullptr;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop, const TrackEntry* last)
{
  auto entry = std::make_unique<TrackEntry>();
  entry->animation = animation;
  entry->trackIndex = track;
  entry->loop = loop;
  entry->animationEnd = animation->Duration();
  entry->mixDuration = last ? data.GetMix(last->animation, animation) : 0;
  m_entries.push_back(std::move(entry));
  return m_entries.back().get();
}

void AnimationState::SetCurrent(int track, TrackEntry* entry, bool interrupt)
{
  TrackEntry* from = m_tracks[track];
  m_tracks[track] = entry;
  if (from) {
    if (interrupt)
      Queue(EventType::Interrupt, from);
    entry->mixingFrom = from;
    from->mixingTo = entry;
    from->next = nullptr;
    entry->mixTime = 0;
  }
  Queue(EventType::Start, entry);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop)
{
  if (!animation || track < 0) {
    Warn("no animation set on track %d", track);
    return nullptr;
  }
  if (track >= TrackCount())
    m_tracks.resize(track + 1, nullptr);
  bool interrupt = true;
  TrackEntry* current = m_tracks[track];
  if (current && current->nextTrackLast == -1) {
    // Never applied: the new entry takes its place and mixes from what it
    // was mixing from.
    TrackEntry* dropped = current;
    current = dropped->mixingFrom;
    dropped->mixingFrom = nullptr;
    if (current)
      current->mixingTo = nullptr;
    m_tracks[track] = current;
    Queue(EventType::Interrupt, dropped);
    QueueEnd(dropped);
    DisposeNext(dropped);
    interrupt = false;
  } else if (current) {
    DisposeNext(current);
  }
  TrackEntry* entry = NewEntry(track, animation, loop, current);
  SetCurrent(track, entry, interrupt);
  Drain();
  return entry;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop)
{
  return SetAnimation(track, data.skeletonData.FindAnimation(name), loop);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation* animation, bool loop, float delay)
{
  if (!animation || track < 0) {
    Warn("no animation queued on track %d", track);
    return nullptr;
  }
  if (track >= TrackCount())
    m_tracks.resize(track + 1, nullptr);
  TrackEntry* last = m_tracks[track];
  while (last && last->next)
    last = last->next;

  TrackEntry* entry = NewEntry(track, animation, loop, last);
  if (!last) {
    SetCurrent(track, entry, true);
    entry->delay = std::max(delay, 0.0f);
    Drain();
    return entry;
  }
  last->next = entry;
  if (delay <= 0) {
    float duration = last->animationEnd - last->animationStart;
    if (duration != 0) {
      if (last->loop)
        delay += duration * (1 + std::floor(last->trackTime / duration));
      else
        delay += std::max(duration, last->trackTime);
      delay -= data.GetMix(last->animation, animation);
    } else {
      delay = last->trackTime;
    }
  }
  entry->delay = delay;
  return entry;
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay)
{
  return AddAnimation(track, data.skeletonData.FindAnimation(name), loop, delay);
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixDuration)
{
  TrackEntry* entry = SetAnimation(track, EmptyAnimation(), false);
  if (entry)
    entry->mixDuration = entry->trackEnd = mixDuration;
  return entry;
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay)
{
  if (delay <= 0)
    delay -= mixDuration;
  TrackEntry* entry = AddAnimation(track, EmptyAnimation(), false, delay);
  if (entry)
    entry->mixDuration = entry->trackEnd = mixDuration;
  return entry;
}

void AnimationState::ClearTrack(int track)
{
  TrackEntry* current = GetCurrent(track);
  if (!current)
    return;
  QueueEnd(current);
  DisposeNext(current);
  for (TrackEntry* entry = current; entry->mixingFrom;) {
    TrackEntry* from = entry->mixingFrom;
    entry->mixingFrom = nullptr;
    from->mixingTo = nullptr;
    QueueEnd(from);
    entry = from;
  }
  m_tracks[track] = nullptr;
  Drain();
}

void AnimationState::ClearTracks()
{
  bool wasDraining = m_draining;
  m_draining = true;  // deliver once, after every track is cleared
  for (int track = 0; track < TrackCount(); ++track)
    ClearTrack(track);
  m_tracks.clear();
  m_draining = wasDraining;
  Drain();
}

void AnimationState::Update(float delta)
{
  delta *= timeScale;
  for (int track = 0; track < TrackCount(); ++track) {
    TrackEntry* entry = m_tracks[track];
    if (!entry)
      continue;
    entry->animationLast = entry->nextAnimationLast;
    entry->trackLast = entry->nextTrackLast;
    float step = delta * entry->timeScale;

    if (entry->delay > 0) {
      entry->delay -= step;
      if (entry->delay > 0)
        continue;
      step = -entry->delay;
      entry->delay = 0;
    }

    if (TrackEntry* next = entry->next) {
      // The queued entry starts once this one's track time passes its delay;
      // the part of the step beyond that already counts for it.
      float overshoot = entry->trackLast - next->delay;
      if (overshoot >= 0) {
        next->delay = 0;
        float seconds = (entry->timeScale == 0 ? 0 : overshoot / entry->timeScale) + delta;
        next->trackTime += seconds * next->timeScale;
        entry->trackTime += step;
        SetCurrent(track, next, true);
        for (TrackEntry* mixing = next; mixing->mixingFrom; mixing = mixing->mixingFrom)
          mixing->mixTime += delta;
        continue;
      }
    } else if (entry->trackLast >= entry->trackEnd && !entry->mixingFrom) {
      m_tracks[track] = nullptr;
      QueueEnd(entry);
      continue;
    }

    UpdateMixingFrom(entry, delta);
    entry->trackTime += step;
  }
  Drain();
}

void AnimationState::UpdateMixingFrom(TrackEntry* to, float delta)
{
  TrackEntry* from = to->mixingFrom;
  if (!from)
    return;
  UpdateMixingFrom(from, delta);
  from->animationLast = from->nextAnimationLast;
  from->trackLast = from->nextTrackLast;
  if (from->mixedOut) {
    // Applied at zero weight once, so its keyed values are back where the
    // entries above expect them: it can go.
    to->mixingFrom = from->mixingFrom;
    if (to->mixingFrom)
      to->mixingFrom->mixingTo = to;
    from->mixingFrom = nullptr;
    from->mixingTo = nullptr;
    QueueEnd(from);
    return;
  }
  from->trackTime += delta * from->timeScale;
  to->mixTime += delta;
}

MixBlend AnimationState::BaseBlend(int track, const TrackEntry* entry, const PropertyKey& key) const
{
  // Track 0, and any track whose property no lower track keys, poses from
  // the setup pose, so values never drift from frame to frame.
  if (track == 0)
    return MixBlend::First;
  if (entry->mixBlend != MixBlend::Replace)
    return entry->mixBlend;
  for (int below = 0; below < track; ++below) {
    const TrackEntry* lower = m_tracks[below];
    if (lower && lower->delay <= 0 && (lower->animation->Keys(key) || KeyedByChain(lower->mixingFrom, key)))
      return MixBlend::Replace;
  }
  return MixBlend::First;
}

bool AnimationState::Apply(Skeleton& skeleton)
{
  bool applied = false;
  for (int track = 0; track < TrackCount(); ++track) {
    TrackEntry* entry = m_tracks[track];
    if (!entry || entry->delay > 0)
      continue;
    applied = true;

    float mix = entry->alpha;
    if (entry->mixingFrom)
      mix *= ApplyMixingFrom(track, entry, skeleton);
    else if (entry->trackTime >= entry->trackEnd && !entry->next)
      mix = 0;

    float animationLast = entry->animationLast, animationTime = entry->AnimationTime();
    m_firedEvents.clear();
    for (const auto& timeline : entry->animation->Timelines()) {
      // Values the previous animations keyed are mixed from, not from setup.
      MixBlend blend = BaseBlend(track, entry, timeline->Key());
      if (FromSetup(blend) && KeyedByChain(entry->mixingFrom, timeline->Key()))
        blend = MixBlend::Replace;
      timeline->Apply(skeleton, animationLast, animationTime, &m_firedEvents, mix, blend, MixDirection::In);
    }
    QueueEvents(entry, animationTime);
    entry->nextAnimationLast = animationTime;
    entry->nextTrackLast = entry->trackTime;
  }
  Drain();
  return applied;
}

float AnimationState::ApplyMixingFrom(int track, TrackEntry* to, Skeleton& skeleton)
{
  TrackEntry* from = to->mixingFrom;
  if (from->mixingFrom)
    ApplyMixingFrom(track, from, skeleton);

  float fraction = to->mixDuration > 0 ? std::min(1.0f, to->mixTime / to->mixDuration) : 1.0f;
  float animationLast = from->animationLast, animationTime = from->AnimationTime();
  for (const auto& timeline : from->animation->Timelines()) {
    TimelineKind kind = timeline->Kind();
    if (kind == TimelineKind::Event)
      continue;  // only the current entry fires events
    bool keptByTo = to->animation->Keys(timeline->Key());
    MixBlend blend = from->mixingFrom ? MixBlend::Replace : BaseBlend(track, to, timeline->Key());
    if (kind == TimelineKind::Attachment || kind == TimelineKind::DrawOrder) {
      // Not blendable: left to the new entry, or back to setup when it does
      // not key them.
      if (!keptByTo)
        timeline->Apply(skeleton, animationLast, animationTime, nullptr, 1, blend, MixDirection::Out);
      continue;
    }
    float alpha = keptByTo ? from->alpha : from->alpha * (1.0f - fraction);
    timeline->Apply(skeleton, animationLast, animationTime, nullptr, alpha, blend, MixDirection::In);
  }
  m_firedEvents.clear();
  if (to->mixDuration > 0)
    QueueEvents(from, animationTime);
  from->nextAnimationLast = animationTime;
  from->nextTrackLast = from->trackTime;
  if (fraction >= 1)
    from->mixedOut = true;
  return fraction;
}

void AnimationState::QueueEvents(TrackEntry* entry, float animationTime)
{
  float duration = entry->animationEnd - entry->animationStart;
  bool complete;
  if (entry->loop)
    complete = duration > 0 &&
               std::floor(entry->trackTime / duration) > std::floor(std::max(entry->trackLast, 0.0f) / duration);
  else
    complete = animationTime >= entry->animationEnd && entry->animationLast < entry->animationEnd;

  // Events fired before a loop wrapped come before the completion.
  float lastWrapped = entry->animationLast;
  if (entry->loop && duration > 0 && lastWrapped > 0)
    lastWrapped = std::fmod(lastWrapped, duration);
  bool wrapped = entry->loop && animationTime < lastWrapped;
  size_t i = 0;
  for (; i < m_firedEvents.size(); ++i) {
    if (wrapped && m_firedEvents[i]->time <= lastWrapped)
      break;
    Queue(EventType::Event, entry, m_firedEvents[i]);
  }
  if (complete)
    Queue(EventType::Complete, entry);
  for (; i < m_firedEvents.size(); ++i)
    Queue(EventType::Event, entry, m_firedEvents[i]);
}

void AnimationState::Queue(EventType type, TrackEntry* entry, const Event* event)
{
  m_queue.push_back({type, entry, event});
}

void AnimationState::QueueEnd(TrackEntry* entry)
{
  Queue(EventType::End, entry);
  Queue(EventType::Dispose, entry);
}

void AnimationState::DisposeNext(TrackEntry* entry)
{
  for (TrackEntry* next = entry->next; next; next = next->next)
    Queue(EventType::Dispose, next);
  entry->next = nullptr;
}

void AnimationState::Drain()
{
  if (m_draining)
    return;
  m_draining = true;
  for (size_t i = 0; i < m_queue.size(); ++i) {
    Notification notification = m_queue[i];
    if (listener)
      listener(*this, notification.type, *notification.entry, notification.event);
    if (notification.type == EventType::Dispose) {
      auto owned = std::find_if(m_entries.begin(), m_entries.end(),
                                [&](const auto& each) { return each.get() == notification.entry; });
      if (owned != m_entries.end())
        m_entries.erase(owned);
    }
  }
  m_queue.clear();
  m_draining = false;
}

} // namespace Platform::Spine
