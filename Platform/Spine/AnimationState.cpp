/*
 * Plays animations on numbered tracks, queues them one after another and crossfades between them.
 * Each track points at its current entry, which links forward to queued entries through next and
 * back to entries still fading out through mixingFrom. Update moves the clocks, starts queued
 * entries and retires finished ones; Apply then poses a skeleton, oldest entry first and lower
 * tracks before higher ones, and records the times it applied for the next Update. Changes are
 * reported through a queue that Drain delivers, and an entry is freed only there, on its Dispose
 * notification.
 */
#include "Platform/Spine/AnimationState.h"

#include "Platform/Spine/Animation.h"
#include "Platform/Spine/BoneTimeline.h"
#include "Platform/Spine/Event.h"
#include "Platform/Spine/Skeleton.h"
#include "Platform/Spine/SkeletonData.h"
#include "Platform/Spine/SlotTimelines.h"
#include "Platform/Spine/SpineHooks.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform::Spine {

namespace {

// How a timeline of an entry meets the entries around it.
enum TimelineMode {
  kSubsequent = 0,     // an older entry poses this property: blend over it
  kFirst = 1,          // first to pose it: from the setup pose
  kHoldSubsequent = 2, // as subsequent, at full weight while mixing out
  kHoldFirst = 3,      // as first, at full weight while mixing out
  kHoldMix = 4         // held while a newer entry mixes it in
};

// Slot attachment marks, relative to the state's current mark.
constexpr int kSetup = 1, kCurrent = 2;

// Shared by every state, so an id names one entry among all skeletons.
std::atomic<uint64_t> g_lastEntryId{0};

bool IsRotate(const Timeline& timeline) { return timeline.Kind() == TimelineKind::Rotate; }

// Entries layered additively over an older one have no modes: they count as
// first for every property.
int ModeOf(const TrackEntry& entry, size_t timeline)
{
  return timeline < entry.timelineMode.size() ? entry.timelineMode[timeline] : kFirst;
}

} // namespace

// Maps track time to a time inside the animation's range. With a range of 1 to 3 and a track time
// of 5, a looping entry gives fmod(5, 2) + 1 = 2, while a non-looping one stops at 3. The zero
// test keeps fmod from dividing by zero.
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

// m_entries owns the entry; tracks, links and queued notifications hold plain pointers to it,
// which stay good until Drain handles its Dispose. The mix duration is looked up for the pair of
// animations, and is 0 when there is nothing to mix from.
TrackEntry* AnimationState::NewEntry(int track, const Animation* animation, bool loop, const TrackEntry* last)
{
  auto entry = std::make_unique<TrackEntry>();
  entry->id = ++g_lastEntryId;
  entry->animation = animation;
  entry->trackIndex = track;
  entry->loop = loop;
  entry->animationEnd = animation->Duration();
  entry->mixDuration = last ? data.GetMix(last->animation, animation) : 0;
  m_entries.push_back(std::move(entry));
  return m_entries.back().get();
}

// Makes the entry current and hangs the old one behind it as mixingFrom. If the old entry was
// itself 0.1 into a mix of 0.4, the new entry's interruptAlpha is multiplied by 0.25, so the old
// one fades out from a quarter of its weight and does not jump to full.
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
    // An interrupted mix goes on from as far as it had come.
    if (from->mixingFrom && from->mixDuration > 0)
      entry->interruptAlpha *= std::min(1.0f, from->mixTime / from->mixDuration);
    // Empty rotation memory makes the next blended pass a first frame, so the old entry's turning
    // directions are worked out afresh for its fade out.
    from->timelinesRotation.clear();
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
    // The older entry becomes current again, so the new entry looks up its mix duration against
    // that one and not against the dropped entry, which never showed.
    current = dropped->mixingFrom;
    dropped->mixingFrom = nullptr;
    if (current)
      current->mixingTo = nullptr;
    m_tracks[track] = current;
    Queue(EventType::Interrupt, dropped);
    QueueEnd(dropped);
    DisposeNext(dropped);
    // The dropped entry's Interrupt is queued above, and the older entry had its own when it was
    // first replaced, so SetCurrent must not send a second one.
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

// Appends to the end of the track's queue. A positive delay is measured on the track time of the
// entry before it; zero or less is counted from that entry's end, less the mix duration. If the
// previous entry lasts 2 and the mix 0.5, a delay of 0 becomes 1.5, so the mix finishes as the
// previous animation does.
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
    // On an empty track the entry becomes current at once and its Start is sent, but Update counts
    // the delay down and Apply skips the entry until it is over.
    entry->delay = std::max(delay, 0.0f);
    Drain();
    return entry;
  }
  last->next = entry;
  if (delay <= 0) {
    float duration = last->animationEnd - last->animationStart;
    if (duration != 0) {
      // A looping entry is left at the end of the loop it is in: with duration 2 and track time 3
      // that is 2 * (1 + 1) = 4. One that does not loop and has run past its end counts from its
      // present track time.
      if (last->loop)
        delay += duration * (1 + std::floor(last->trackTime / duration));
      else
        delay += std::max(duration, last->trackTime);
      delay -= data.GetMix(last->animation, animation);
    } else {
      // With no duration there is no end to count from, so the queued entry becomes due at the
      // present track time and the requested delay is ignored.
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

// Fades the track out by mixing to an animation without timelines. With trackEnd equal to the mix
// duration, the entry ends itself and Update empties the track once the old entries have mixed
// out.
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

// Ends the current entry and each entry still mixing out beneath it, with no fade; the skeleton
// keeps the pose it has. The walk may go on using the pointers because nothing is freed before
// Drain, and the track is already empty when the listener hears of it.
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
    // The last times come from the previous Apply, not from the previous Update. Several updates
    // between two applies therefore still leave one unbroken span for events to be found in.
    entry->animationLast = entry->nextAnimationLast;
    entry->trackLast = entry->nextTrackLast;
    float step = delta * entry->timeScale;

    if (entry->delay > 0) {
      entry->delay -= step;
      if (entry->delay > 0)
        continue;
      // Whatever the step had left after the delay ran out is played: a delay of 0.1 and a step of
      // 0.3 leave 0.2.
      step = -entry->delay;
      entry->delay = 0;
    }

    if (TrackEntry* next = entry->next) {
      // The queued entry starts once this one's track time passes its delay;
      // the part of the step beyond that already counts for it.
      float overshoot = entry->trackLast - next->delay;
      if (overshoot >= 0) {
        next->delay = 0;
        // The overshoot is turned back into seconds before the next entry's own speed is applied.
        // If the old entry runs at speed 2 and is 0.25 past the delay, that is 0.125 seconds, to
        // which this frame's delta is added.
        float seconds = (entry->timeScale == 0 ? 0 : overshoot / entry->timeScale) + delta;
        next->trackTime += entry->timeScale == 0 ? 0 : seconds * next->timeScale;
        entry->trackTime += step;
        SetCurrent(track, next, true);
        // SetCurrent has just set the new mix time to 0, and the continue below skips
        // UpdateMixingFrom, so the whole chain of mixes is moved on here.
        for (TrackEntry* mixing = next; mixing->mixingFrom; mixing = mixing->mixingFrom)
          mixing->mixTime += delta;
        continue;
      }
    } else if (entry->trackLast >= entry->trackEnd && !entry->mixingFrom) {
      // trackLast is the time last applied, so the entry goes only after Apply has seen it at or
      // past trackEnd. A queued entry or an unfinished mix keeps it on the track.
      m_tracks[track] = nullptr;
      QueueEnd(entry);
      DisposeNext(entry);
      continue;
    }

    if (entry->mixingFrom && UpdateMixingFrom(entry, delta)) {
      // Every entry under this one has mixed out.
      TrackEntry* from = entry->mixingFrom;
      entry->mixingFrom = nullptr;
      if (from)
        from->mixingTo = nullptr;
      // An entry whose values were held keeps a total weight above zero and is not unlinked by
      // UpdateMixingFrom, so it can still hang here when the mix is over and gets its End now.
      for (; from; from = from->mixingFrom)
        QueueEnd(from);
    }
    entry->trackTime += step;
  }
  Drain();
}

// Moves the mixes beneath an entry on, oldest first, and returns true once all of them are over.
// The current entry's own clock is left to Update; only the entries mixing out are advanced here.
bool AnimationState::UpdateMixingFrom(TrackEntry* to, float delta)
{
  TrackEntry* from = to->mixingFrom;
  if (!from)
    return true;
  bool finished = UpdateMixingFrom(from, delta);
  from->animationLast = from->nextAnimationLast;
  from->trackLast = from->nextTrackLast;
  // Applied at least once, and at zero weight once the mix is over, so its
  // keyed values are back where the entries above expect them: it can go.
  if (to->mixTime > 0 && to->mixTime >= to->mixDuration) {
    // A mix of zero duration needs no weight test, since its single pass in ApplyMixingFrom has
    // already undone the old entry.
    if (from->totalAlpha == 0 || to->mixDuration == 0) {
      to->mixingFrom = from->mixingFrom;
      if (from->mixingFrom)
        from->mixingFrom->mixingTo = to;
      // The still older entry now hangs directly under this one. Its weight was scaled by the
      // removed entry's interruptAlpha, so that value moves up with it and the older entry does
      // not jump.
      to->interruptAlpha = from->interruptAlpha;
      from->mixingFrom = nullptr;
      from->mixingTo = nullptr;
      QueueEnd(from);
    }
    return finished;
  }
  from->trackTime += delta * from->timeScale;
  to->mixTime += delta;
  return false;
}

// Poses the skeleton from the clocks Update left. Applying again without an Update covers the same
// span, because animationLast and trackLast move only there.
bool AnimationState::Apply(Skeleton& skeleton)
{
  // Start and End notifications set this flag, so the timeline modes are worked out again only
  // after the chains of entries have changed.
  if (m_animationsChanged)
    AnimationsChanged();
  bool applied = false;
  for (int track = 0; track < TrackCount(); ++track) {
    TrackEntry* entry = m_tracks[track];
    if (!entry || entry->delay > 0)
      continue;
    applied = true;
    // Track 0 poses from the setup pose before its keys; higher tracks blend
    // as their entry says.
    MixBlend blend = track == 0 ? MixBlend::First : entry->mixBlend;

    float mix = entry->alpha;
    // The older entries pose the skeleton first and the current one blends over them; the returned
    // share of the mix becomes its weight. Without a mix, an entry past its track end is applied
    // at weight 0, which lets its keyed values go before Update removes it.
    if (entry->mixingFrom)
      mix *= ApplyMixingFrom(entry, skeleton, blend);
    else if (entry->trackTime >= entry->trackEnd && !entry->next)
      mix = 0;

    float animationLast = entry->animationLast, animationTime = entry->AnimationTime();
    const auto& timelines = entry->animation->Timelines();
    m_firedEvents.clear();
    // At full weight on track 0, or when adding, there is nothing to choose per timeline, so the
    // modes and the rotation memory are passed over.
    if ((track == 0 && mix == 1) || blend == MixBlend::Add) {
      for (const auto& timeline : timelines) {
        if (timeline->Kind() == TimelineKind::Attachment)
          ApplyAttachment(*timeline, skeleton, animationTime, blend, true);
        else
          timeline->Apply(skeleton, animationLast, animationTime, &m_firedEvents, mix, blend, MixDirection::In);
      }
    } else {
      const bool firstFrame = entry->timelinesRotation.empty();
      if (firstFrame)
        entry->timelinesRotation.assign(timelines.size() * 2, 0.0f);
      for (size_t i = 0; i < timelines.size(); ++i) {
        // A current entry has no newer one above it, so its modes are only kSubsequent or kFirst.
        // Being first to key a property means starting from the setup pose; blending over the
        // bone's present value would pile up on last frame's result.
        MixBlend timelineBlend = ModeOf(*entry, i) == kSubsequent ? blend : MixBlend::Setup;
        ApplyTimeline(*timelines[i], *entry, i, skeleton, animationLast, animationTime, &m_firedEvents, mix,
                      timelineBlend, MixDirection::In, true, firstFrame);
      }
    }
    QueueEvents(entry, animationTime);
    m_firedEvents.clear();
    // Kept apart from animationLast until the next Update, so that other code in this frame still
    // sees the span that was just played.
    entry->nextAnimationLast = animationTime;
    entry->nextTrackLast = entry->trackTime;
  }

  // A slot that a mixing-out animation left showing its keyed attachment,
  // and that nothing keyed since, goes back to its setup attachment.
  const int setupState = m_unkeyedState + kSetup;
  for (auto& slot : skeleton.slots) {
    if (slot->attachmentState != setupState)
      continue;
    const std::string& name = slot->data.attachmentName;
    slot->SetAttachment(name.empty() ? nullptr : skeleton.GetAttachment(slot->data.index, name));
  }
  // Makes this frame's marks stale without touching the slots. With the state at 4 the marks are 5
  // for setup and 6 for current; at 6 the next frame uses 7 and 8, and an old 6 counts as not yet
  // keyed.
  m_unkeyedState += 2;
  Drain();
  return applied;
}

// Applies the entry being mixed out, after those beneath it, and returns how far the mix has come,
// from 0 to 1, as the weight for the newer entry.
float AnimationState::ApplyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend)
{
  TrackEntry* from = to->mixingFrom;
  if (from->mixingFrom)
    ApplyMixingFrom(from, skeleton, blend);

  float mix;
  if (to->mixDuration == 0) {
    // A single frame that undoes what the old entry keyed.
    mix = 1;
    // With the mix at 1 the fading timelines get weight 0, and blending from the setup pose then
    // puts their values back to it.
    if (blend == MixBlend::First)
      blend = MixBlend::Setup;
  } else {
    mix = std::min(1.0f, to->mixTime / to->mixDuration);
    if (blend != MixBlend::First)
      blend = from->mixBlend;
  }
  // The thresholds compare strictly, so a threshold of 0 shuts the old entry's events, attachments
  // and draw order off from the first frame of the mix.
  std::vector<const Event*>* events = mix < from->eventThreshold ? &m_firedEvents : nullptr;
  const bool attachments = mix < from->attachmentThreshold, drawOrder = mix < from->drawOrderThreshold;
  float animationLast = from->animationLast, animationTime = from->AnimationTime();
  const auto& timelines = from->animation->Timelines();
  // Held values keep alphaHold for the whole mix, the others fade with alphaMix. With alpha 1,
  // interruptAlpha 0.5 and mix 0.25 these are 0.5 and 0.375.
  const float alphaHold = from->alpha * to->interruptAlpha, alphaMix = alphaHold * (1 - mix);
  m_firedEvents.clear();
  if (blend == MixBlend::Add) {
    for (const auto& timeline : timelines)
      timeline->Apply(skeleton, animationLast, animationTime, events, alphaMix, blend, MixDirection::Out);
  } else {
    const bool firstFrame = from->timelinesRotation.empty();
    if (firstFrame)
      from->timelinesRotation.assign(timelines.size() * 2, 0.0f);
    from->totalAlpha = 0;
    for (size_t i = 0; i < timelines.size(); ++i) {
      const Timeline& timeline = *timelines[i];
      MixBlend timelineBlend;
      float alpha;
      switch (ModeOf(*from, i)) {
      case kSubsequent:
        if (!drawOrder && timeline.Kind() == TimelineKind::DrawOrder)
          continue;
        timelineBlend = blend;
        alpha = alphaMix;
        break;
      case kFirst:
        timelineBlend = MixBlend::Setup;
        alpha = alphaMix;
        break;
      case kHoldSubsequent:
        timelineBlend = blend;
        alpha = alphaHold;
        break;
      case kHoldFirst:
        timelineBlend = MixBlend::Setup;
        alpha = alphaHold;
        break;
      default: {
        // Held while the newer entry that does not key it mixes in.
        timelineBlend = MixBlend::Setup;
        const TrackEntry& holdMix = *from->timelineHoldMix[i];
        // ComputeHold picks only an entry with a mix duration above 0 here. When that entry is 0.3
        // into a mix of 0.4, a quarter of the held weight is left; the maximum stops it going
        // negative once the mix has run over.
        alpha = alphaHold * std::max(0.0f, 1 - holdMix.mixTime / holdMix.mixDuration);
        break;
      }
      }
      // UpdateMixingFrom reads this sum to tell whether the old entry still has influence on the
      // pose.
      from->totalAlpha += alpha;
      MixDirection direction = MixDirection::Out;
      if (drawOrder && timeline.Kind() == TimelineKind::DrawOrder && timelineBlend == MixBlend::Setup)
        direction = MixDirection::In;
      ApplyTimeline(timeline, *from, i, skeleton, animationLast, animationTime, events, alpha, timelineBlend,
                    direction, attachments, firstFrame);
    }
  }
  // A zero-length mix only undoes the old entry, so it reports nothing. Otherwise Complete can
  // still be sent after the event threshold has been passed, because it depends on the clocks and
  // not on the fired events.
  if (to->mixDuration > 0)
    QueueEvents(from, animationTime);
  m_firedEvents.clear();
  from->nextAnimationLast = animationTime;
  from->nextTrackLast = from->trackTime;
  return mix;
}

void AnimationState::ApplyTimeline(const Timeline& timeline, TrackEntry& entry, size_t index, Skeleton& skeleton,
                                   float animationLast, float animationTime, std::vector<const Event*>* events,
                                   float alpha, MixBlend blend, MixDirection direction, bool attachments,
                                   bool firstFrame)
{
  if (IsRotate(timeline))
    ApplyRotate(timeline, skeleton, animationTime, alpha, blend, &entry.timelinesRotation[index * 2], firstFrame);
  else if (timeline.Kind() == TimelineKind::Attachment)
    ApplyAttachment(timeline, skeleton, animationTime, blend, attachments);
  else
    timeline.Apply(skeleton, animationLast, animationTime, events, alpha, blend, direction);
}

// Shows the keyed attachment and marks the slot. Before the first key there is no name, and the
// setup attachment stands in if the blend starts from setup; an empty name, by contrast, is a key
// that clears the slot. With attachments false the change is made but not marked as current, so
// Apply may put the setup attachment back at the end.
void AnimationState::ApplyAttachment(const Timeline& timeline, Skeleton& skeleton, float time, MixBlend blend,
                                     bool attachments)
{
  const auto& attachmentTimeline = static_cast<const AttachmentTimeline&>(timeline);
  Slot& slot = *skeleton.slots[attachmentTimeline.SlotIndex()];
  if (!slot.bone.active)
    return;
  const std::string* name = attachmentTimeline.NameAt(time);
  if (!name && blend != MixBlend::Setup && blend != MixBlend::First) {
    // Nothing keyed yet and nothing to return to.
  } else {
    const std::string& shown = name ? *name : slot.data.attachmentName;
    slot.SetAttachment(shown.empty() ? nullptr : skeleton.GetAttachment(slot.data.index, shown));
    if (attachments)
      slot.attachmentState = m_unkeyedState + kCurrent;
  }
  // Not keyed for good this frame: back to the setup attachment at the end,
  // unless a later timeline keys it.
  if (slot.attachmentState <= m_unkeyedState)
    slot.attachmentState = m_unkeyedState + kSetup;
}

// Blends a rotation while remembering which way it was turning. rotation[0] holds the total turn
// so far, which may exceed 180 degrees, and rotation[1] the last short-way difference; each
// timeline of an entry has its own pair.
void AnimationState::ApplyRotate(const Timeline& timeline, Skeleton& skeleton, float time, float alpha,
                                 MixBlend blend, float* rotation, bool firstFrame)
{
  if (firstFrame)
    rotation[0] = 0;
  if (alpha == 1) {
    timeline.Apply(skeleton, 0, time, nullptr, 1, blend, MixDirection::In);
    return;
  }
  const auto& rotate = static_cast<const BoneTimeline&>(timeline);
  Bone& bone = *skeleton.bones[rotate.BoneIndex()];
  if (!bone.active)
    return;
  // Where the bone is and where the timeline would turn it at full weight.
  float r1, r2, keyed[2];
  // No key has been reached yet: Setup puts the bone back, First blends it towards its setup
  // rotation below, and other blends leave it alone.
  if (!rotate.Values(time, keyed)) {
    if (blend == MixBlend::Setup)
      bone.rotation = bone.data.rotation;
    if (blend != MixBlend::First)
      return;
    r1 = bone.rotation;
    r2 = bone.data.rotation;
  } else {
    r1 = blend == MixBlend::Setup ? bone.data.rotation : bone.rotation;
    r2 = bone.data.rotation + keyed[0];
  }
  // Mix the short way on the first frame, then keep turning the same way
  // even when the short way flips, unless the difference crossed zero.
  float total, diff = WrapDegrees(r2 - r1);
  if (diff == 0) {
    total = rotation[0];
  } else {
    float lastTotal, lastDiff;
    if (firstFrame) {
      lastTotal = 0;
      lastDiff = diff;
    } else {
      lastTotal = rotation[0];
      lastDiff = rotation[1];
    }
    bool current = diff > 0, dir = lastTotal >= 0;
    auto sign = [](float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; };
    // A sign change near zero is a real crossing, so the direction follows it: 10 to -10 gives
    // -10. From 170 to -170 only the short way has flipped; the direction stays, -170 gains 360,
    // and the total goes on to 190.
    if (sign(lastDiff) != sign(diff) && std::abs(lastDiff) <= 90) {
      // Past half a turn, crossing zero means completing a revolution: a total of 350 whose
      // difference goes from -10 to 10 becomes 370, not 10.
      if (std::abs(lastTotal) > 180)
        lastTotal += 360 * sign(lastTotal);
      dir = current;
    }
    total = diff + lastTotal - std::fmod(lastTotal, 360.0f);
    if (dir != current)
      total += 360 * sign(lastTotal);
    rotation[0] = total;
  }
  rotation[1] = diff;
  bone.rotation = WrapDegrees(r1 + total * alpha);
}

// Goes through the tracks upwards and each chain from its oldest entry to its newest, the order in
// which Apply poses them. The set of keys is shared by all tracks, so a property posed on a lower
// track is no longer first on a higher one.
void AnimationState::AnimationsChanged()
{
  m_animationsChanged = false;
  m_propertyKeys.clear();
  for (TrackEntry* entry : m_tracks) {
    if (!entry)
      continue;
    while (entry->mixingFrom)
      entry = entry->mixingFrom;
    for (; entry; entry = entry->mixingTo)
      if (!entry->mixingTo || entry->mixBlend != MixBlend::Add)
        ComputeHold(entry);
  }
}

// Chooses how each timeline blends. If two crossfading entries key the same property, the older is
// held at full weight and the newer blends over it. Fading both would dip: with setup 0, both
// keyed at 10 and the mix at 0.5, the old gives 5 and the new brings it to 7.5, where holding
// gives 10.
void AnimationState::ComputeHold(TrackEntry* entry)
{
  const TrackEntry* to = entry->mixingTo;
  const auto& timelines = entry->animation->Timelines();
  entry->timelineMode.assign(timelines.size(), kSubsequent);
  entry->timelineHoldMix.assign(timelines.size(), nullptr);
  // True when no older entry posed the property yet.
  auto firstToKey = [&](const PropertyKey& key) {
    auto at = std::lower_bound(m_propertyKeys.begin(), m_propertyKeys.end(), key);
    if (at != m_propertyKeys.end() && *at == key)
      return false;
    // Inserting at the lower bound keeps the keys sorted, which the search above depends on.
    m_propertyKeys.insert(at, key);
    return true;
  };
  for (size_t i = 0; i < timelines.size(); ++i) {
    const Timeline& timeline = *timelines[i];
    const PropertyKey key = timeline.Key();
    const bool first = firstToKey(key);
    if (to && to->holdPrevious) {
      entry->timelineMode[i] = first ? kHoldFirst : kHoldSubsequent;
      continue;
    }
    if (!first)
      continue;
    const TimelineKind kind = timeline.Kind();
    if (!to || kind == TimelineKind::Attachment || kind == TimelineKind::DrawOrder ||
        kind == TimelineKind::Event || !to->animation->Keys(key)) {
      entry->timelineMode[i] = kFirst;
      continue;
    }
    // The newer entry keys it: hold this one's value while it mixes in,
    // fading only while a still newer entry that does not key it mixes in.
    entry->timelineMode[i] = kHoldFirst;
    for (TrackEntry* next = to->mixingTo; next; next = next->mixingTo) {
      // Entries that also key the property carry it on, so the search stops at the nearest newer
      // one that does not.
      if (next->animation->Keys(key))
        continue;
      if (entry->mixDuration > 0 && next->mixDuration > 0) {
        entry->timelineMode[i] = kHoldMix;
        entry->timelineHoldMix[i] = next;
      }
      break;
    }
  }
}

// Queues the fired events and, where due, Complete. A loop completes when the count of whole loops
// rises: with duration 2, going from 1.9 to 2.1 takes it from 0 to 1. Clamping trackLast to 0
// keeps the -1 of an entry not yet applied from counting as a finished loop.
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
    // After a wrap from 1.9 to 0.1, an event at 1.95 belongs to the old loop and goes out before
    // Complete; one at 0.05 stops this loop and follows it.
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
  // These two mark the points where an entry joins or leaves a chain, which is what the timeline
  // modes depend on.
  if (type == EventType::Start || type == EventType::End)
    m_animationsChanged = true;
  m_queue.push_back({type, entry, event});
}

void AnimationState::QueueEnd(TrackEntry* entry)
{
  Queue(EventType::End, entry);
  Queue(EventType::Dispose, entry);
}

// Discards the entries queued behind this one. They never started, so they get a Dispose without
// an End.
void AnimationState::DisposeNext(TrackEntry* entry)
{
  for (TrackEntry* next = entry->next; next; next = next->next)
    Queue(EventType::Dispose, next);
  entry->next = nullptr;
}

// Delivers notifications in order. A listener may change animations from inside its call: the
// nested Drain returns at once, and what was added is delivered by this same loop, which reads the
// queue size afresh on each turn.
void AnimationState::Drain()
{
  if (m_draining)
    return;
  m_draining = true;
  for (size_t i = 0; i < m_queue.size(); ++i) {
    // Copied, because a listener that queues more can make the vector reallocate and leave a
    // reference dangling.
    Notification notification = m_queue[i];
    if (listener)
      listener(*this, notification.type, *notification.entry, notification.event);
    if (notification.type == EventType::Dispose) {
      // The listener hears of the Dispose before the entry is freed; after this, pointers to the
      // entry held outside are no longer valid.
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
