#pragma once
#include "Platform/Spine/Timeline.h"

#include <cfloat>

namespace Platform::Spine {

class Animation;

// One animation played, or queued, on a track of an animation state. Times
// are seconds; "track time" runs from when the entry started, scaled by the
// entry's time scale.
struct TrackEntry {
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
  TrackEntry* next = nullptr;        // queued after this one
  TrackEntry* mixingFrom = nullptr;  // being mixed out under this one
  TrackEntry* mixingTo = nullptr;
  bool mixedOut = false;             // applied once at zero weight; can go

  // Looping: the track time wrapped into the animation; otherwise the track
  // time from the start, held at the end.
  float AnimationTime() const;
};

} // namespace Platform::Spine
