#pragma once
#include "Platform/Spine/Timeline.h"

#include <cfloat>
#include <cstdint>
#include <vector>

namespace Platform::Spine {

class Animation;

// One animation played, or queued, on a track of an animation state. Times
// are seconds; "track time" runs from when the entry started, scaled by the
// entry's time scale.
struct TrackEntry {
  // Given by the animation state when it makes the entry, never 0 and never
  // reused: a holder keeps the id, since the entry is freed with its track.
  uint64_t id = 0;
  const Animation* animation = nullptr;
  int trackIndex = 0;
  bool loop = false;
  float delay = 0;               // seconds before a queued entry starts
  float trackTime = 0;
  float trackLast = -1;          // track time at the previous apply
  float nextTrackLast = -1;      // track time at the latest apply
  float trackEnd = FLT_MAX;      // the track is cleared once this is passed
  float animationStart = 0;
  float animationEnd = 0;        // the animation's duration by default
  float animationLast = -1;
  float nextAnimationLast = -1;
  float timeScale = 1;
  float alpha = 1;
  float mixTime = 0;             // seconds spent mixing from mixingFrom
  float mixDuration = 0;
  MixBlend mixBlend = MixBlend::Replace;  // how tracks above 0 apply
  // While mixing out, events fire, attachments and draw order keep being
  // keyed until the mix passes these fractions.
  float eventThreshold = 0, attachmentThreshold = 0, drawOrderThreshold = 0;
  // Applies the previous entry at full weight during the mix to this one.
  bool holdPrevious = false;
  TrackEntry* next = nullptr;        // queued after this one
  TrackEntry* mixingFrom = nullptr;  // being mixed out under this one
  TrackEntry* mixingTo = nullptr;

  // Animation state bookkeeping.
  float interruptAlpha = 1;          // how far an interrupted mix had come
  float totalAlpha = 0;              // weight applied at the last mix-out
  std::vector<int> timelineMode;     // how each timeline meets the others
  std::vector<TrackEntry*> timelineHoldMix;
  std::vector<float> timelinesRotation;  // per rotate timeline: turn so far, last change

  // Looping: the track time wrapped into the animation; otherwise the track
  // time from the start, held at the end.
  float AnimationTime() const;
};

} // namespace Platform::Spine
