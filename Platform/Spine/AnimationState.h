#pragma once
#include "Platform/Spine/AnimationStateData.h"
#include "Platform/Spine/TrackEntry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Spine {

class Skeleton;
struct Event;

// Numbered as the host's dispatch expects them.
enum class EventType { Start = 0, Interrupt = 1, End = 2, Complete = 3, Dispose = 4, Event = 5 };

// Plays animations on numbered tracks, mixing from the previous animation of
// a track over the mix duration, queueing animations after one another and
// reporting what happens to a listener. Higher tracks are applied over lower
// ones with their entry's alpha; a property no lower track keys is posed from
// the setup pose. While mixing, a property the new animation keys only later
// mixes from the old pose towards the setup pose; attachments and draw order
// switch at the entries' thresholds. Notifications:
// - Start when an entry becomes current; Interrupt when another one replaces
//   it; End when it will never be applied again, followed by Dispose, after
//   which the entry is gone;
// - Complete each time an entry reaches its animation's end (every loop);
// - Event for each key of an event timeline passed, with the event.
// Notifications are delivered at the end of the call that caused them; a
// listener may change the state, and what it causes is delivered in turn.
class AnimationState {
public:
  using Listener = std::function<void(AnimationState& state, EventType type, TrackEntry& entry, const Event* event)>;

  explicit AnimationState(const AnimationStateData& data);
  ~AnimationState();  // entries are freed without notifications

  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const AnimationStateData& data;
  float timeScale = 1;
  Listener listener;

  // Advances every track by delta seconds (times the state's time scale).
  void Update(float delta);
  // Poses the skeleton; false when no track had anything to apply.
  bool Apply(Skeleton& skeleton);

  // Replaces the track's entry, mixing from it; queued entries are dropped.
  // Null (and no change) for a null animation or negative track.
  TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  // Queues after the track's last entry. A delay of 0 or less counts from
  // the end of the previous entry (its next loop end when looping) minus the
  // mix duration, so the mix ends when the previous animation does.
  TrackEntry* AddAnimation(int track, const Animation* animation, bool loop, float delay);
  TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
  // Mixes the track out to the setup pose over mixDuration, then clears it.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  // Queued form; a delay of 0 or less is reduced by the mix duration.
  TrackEntry* AddEmptyAnimation(int track, float mixDuration, float delay);
  void ClearTracks();
  void ClearTrack(int track);

  TrackEntry* GetCurrent(int track) const;
  int TrackCount() const { return static_cast<int>(m_tracks.size()); }

  static const Animation* EmptyAnimation();

private:
  struct Notification {
    EventType type;
    TrackEntry* entry;
    const Event* event;
  };

  TrackEntry* NewEntry(int track, const Animation* animation, bool loop, const TrackEntry* last);
  void SetCurrent(int track, TrackEntry* entry, bool interrupt);
  bool UpdateMixingFrom(TrackEntry* to, float delta);
  float ApplyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend);
  void ApplyTimeline(const Timeline& timeline, TrackEntry& entry, size_t index, Skeleton& skeleton,
                     float animationLast, float animationTime, std::vector<const Event*>* events, float alpha,
                     MixBlend blend, MixDirection direction, bool attachments, bool firstFrame);
  void ApplyRotate(const Timeline& timeline, Skeleton& skeleton, float time, float alpha, MixBlend blend,
                   float* rotation, bool firstFrame);
  void ApplyAttachment(const Timeline& timeline, Skeleton& skeleton, float time, MixBlend blend, bool attachments);
  void AnimationsChanged();
  void ComputeHold(TrackEntry* entry);
  void QueueEvents(TrackEntry* entry, float animationTime);
  void Queue(EventType type, TrackEntry* entry, const Event* event = nullptr);
  void QueueEnd(TrackEntry* entry);
  void DisposeNext(TrackEntry* entry);
  void Drain();

  std::vector<TrackEntry*> m_tracks;
  std::vector<std::unique_ptr<TrackEntry>> m_entries;  // owner of every live entry
  std::vector<Notification> m_queue;
  std::vector<const Event*> m_firedEvents;
  bool m_draining = false;
  bool m_animationsChanged = false;
  std::vector<PropertyKey> m_propertyKeys;  // sorted; keys an older entry already poses
  // Slot attachment marks: a slot whose mark is m_unkeyedState + 1 after all
  // tracks were applied goes back to its setup attachment.
  int m_unkeyedState = 0;
};

} // namespace Platform::Spine
