#pragma once
#include "Platform/Spine/Timeline.h"

namespace Platform::Spine {

// Rotate (one value: degrees added to the setup rotation), translate (x, y
// added to the setup position), scale (x, y multiplying the setup scale) or
// shear (x, y added to the setup shear) of one bone.
class BoneTimeline : public CurveTimeline {
public:
  BoneTimeline(TimelineKind kind, int boneIndex)
      : CurveTimeline(kind == TimelineKind::Rotate ? 1 : 2), m_kind(kind), m_boneIndex(boneIndex) {}

  TimelineKind Kind() const override { return m_kind; }
  PropertyKey Key() const override { return {m_kind, m_boneIndex}; }
  int BoneIndex() const { return m_boneIndex; }
  // Keyed values at `time` (rotation: degrees added to the setup); false
  // before the first key.
  bool Values(float time, float* out) const { return Sample(time, out, m_kind == TimelineKind::Rotate); }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  TimelineKind m_kind;
  int m_boneIndex;
};

} // namespace Platform::Spine
