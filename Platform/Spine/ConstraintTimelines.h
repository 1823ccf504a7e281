#pragma once
#include "Platform/Spine/Timeline.h"

namespace Platform::Spine {

// IK mix and softness, with bend direction, compress and stretch held from
// each key.
class IkConstraintTimeline : public CurveTimeline {
public:
  explicit IkConstraintTimeline(int constraintIndex) : CurveTimeline(2), m_index(constraintIndex) {}

  void AddKey(float time, float mix, float softness, int bendDirection, bool compress, bool stretch,
              const Curve& curve);
  TimelineKind Kind() const override { return TimelineKind::IkConstraint; }
  PropertyKey Key() const override { return {TimelineKind::IkConstraint, m_index}; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  struct Flags {
    int bendDirection;
    bool compress, stretch;
  };
  int m_index;
  std::vector<Flags> m_flags;
};

// Rotate, translate, scale and shear mixes of a transform constraint.
class TransformConstraintTimeline : public CurveTimeline {
public:
  explicit TransformConstraintTimeline(int constraintIndex) : CurveTimeline(4), m_index(constraintIndex) {}

  TimelineKind Kind() const override { return TimelineKind::TransformConstraint; }
  PropertyKey Key() const override { return {TimelineKind::TransformConstraint, m_index}; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  int m_index;
};

// A path constraint's position, spacing (one value each) or rotate and
// translate mixes (two values).
class PathConstraintTimeline : public CurveTimeline {
public:
  PathConstraintTimeline(TimelineKind kind, int constraintIndex)
      : CurveTimeline(kind == TimelineKind::PathConstraintMix ? 2 : 1), m_kind(kind), m_index(constraintIndex)
  {
  }

  TimelineKind Kind() const override { return m_kind; }
  PropertyKey Key() const override { return {m_kind, m_index}; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  TimelineKind m_kind;
  int m_index;
};

} // namespace Platform::Spine
