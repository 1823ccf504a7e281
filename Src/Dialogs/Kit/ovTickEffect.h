#pragma once
#include "Src/Dialogs/Kit/ovEffectDataArray.h"

namespace Ovenfly {

// A list row's tick: an emitter of its own from the effect object's file,
// given back to the file when the tick goes. Without a usable effect every
// operation does nothing and the tick counts as stopped.
class CTickEffect {
public:
  explicit CTickEffect(IObject* effect);
  CTickEffect(const CTickEffect&) = delete;
  CTickEffect& operator=(const CTickEffect&) = delete;

  // From its start.
  void Play();
  void Stop();
  void Freeze();
  void Advance(float dt);
  // Rewound, run in 10 steps of 0.09 x the tick time, frozen: the finished
  // tick stands still.
  void ShowFinished(float tickTime);
  bool IsStopped() const;
  bool IsFrozen() const;
  bool IsPlaying() const;
  // Seconds; 0 without an emitter.
  float GetDuration() const;
  // Drawn moved from the effect object's own place.
  void RenderMoved(const Vector2& displacement);

private:
  SEffectElement m_element;
};

} // namespace Ovenfly
