#pragma once
#include "Platform/Spine/Curve.h"

#include <vector>

namespace Platform::Spine {

class Skeleton;
struct Event;

// How a timeline's value meets the pose it is applied over:
// Setup: from the setup pose (before the first key: the setup pose);
// First: from the current pose (before the first key: towards the setup pose);
// Replace: from the current pose (before the first key: unchanged);
// Add: the keyed change is added (before the first key: unchanged).
enum class MixBlend { Setup, First, Replace, Add };
// Out: the animation is being mixed out; attachments and draw order go back
// to the setup pose instead of being keyed.
enum class MixDirection { In, Out };

enum class TimelineKind {
  Rotate,
  Translate,
  Scale,
  Shear,
  Attachment,
  Color,
  Deform,
  Event,
  DrawOrder,
  IkConstraint,
  TransformConstraint,
  PathConstraintPosition,
  PathConstraintSpacing,
  PathConstraintMix,
  TwoColor
};

// Which property of which bone or slot a timeline animates.
struct PropertyKey {
  TimelineKind kind;
  int target;
  const void* attachment = nullptr;
  auto operator<=>(const PropertyKey&) const = default;
};

class Timeline {
public:
  virtual ~Timeline() = default;
  virtual TimelineKind Kind() const = 0;
  virtual PropertyKey Key() const = 0;
  // Time of the last key.
  virtual float Duration() const = 0;
  // Fired events are appended to `events` when it is not null.
  virtual void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
                     MixBlend blend, MixDirection direction) const = 0;
};

// Keys of a fixed number of float values with a curve towards the next key.
class CurveTimeline : public Timeline {
public:
  explicit CurveTimeline(int valueCount) : m_valueCount(valueCount) {}

  void AddKey(float time, const float* values, const Curve& curve);
  int KeyCount() const { return static_cast<int>(m_times.size()); }
  float Duration() const override { return m_times.empty() ? 0.0f : m_times.back(); }

protected:
  const std::vector<float>& Times() const { return m_times; }
  // Values at `time`; false before the first key. When `wrapFirst` is set,
  // the first value is an angle in degrees and turns the short way.
  bool Sample(float time, float* out, bool wrapFirst = false) const;

private:
  int m_valueCount;
  std::vector<float> m_times;
  std::vector<float> m_values;
  std::vector<Curve> m_curves;
};

// Index of the last key at or before `time`, -1 before the first.
int KeyBefore(const std::vector<float>& times, float time);
// An angle in degrees brought into -180..180.
float WrapDegrees(float degrees);
// One value of a constraint or colour: `keyed` is null before the first key.
void MixValue(float& value, float setup, const float* keyed, float alpha, MixBlend blend);

} // namespace Platform::Spine
