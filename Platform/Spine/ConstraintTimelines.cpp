/*
 * Applies keyed values to the IK, transform and path constraints of a skeleton. Each Apply looks
 * up its constraint by index, leaves inactive ones alone, samples the keys and mixes the result
 * into the constraint's current values, with its data as the setup. The constraints are not solved
 * here; only their inputs change.
 */
#include "Platform/Spine/ConstraintTimelines.h"

#include "Platform/Spine/Skeleton.h"

namespace Platform::Spine {

namespace {

// Each value towards its keyed value (all null before the first key).
void MixValues(float* const* current, const float* setup, const float* keyed, int count, float alpha,
               MixBlend blend)
{
  // The null check comes before indexing, so a missing key set reaches MixValue as null for each
  // value.
  for (int i = 0; i < count; ++i)
    MixValue(*current[i], setup[i], keyed ? &keyed[i] : nullptr, alpha, blend);
}

} // namespace

// The flags are stored apart from the curve values and share their key index, so every key must be
// added through this overload to keep the two lists in step.
void IkConstraintTimeline::AddKey(float time, float mix, float softness, int bendDirection, bool compress,
                                  bool stretch, const Curve& curve)
{
  // The order must match `current` and `setupValues` in Apply, which pair up by position.
  const float values[2] = {mix, softness};
  CurveTimeline::AddKey(time, values, curve);
  m_flags.push_back({bendDirection, compress, stretch});
}

void IkConstraintTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                 MixBlend blend, MixDirection direction) const
{
  IkConstraint& constraint = *skeleton.ikConstraints[m_index];
  if (!constraint.active)
    return;
  const IkConstraintData& setup = constraint.data;
  float* const current[2] = {&constraint.mix, &constraint.softness};
  const float setupValues[2] = {setup.mix, setup.softness};
  float keyed[2];
  const bool before = !Sample(time, keyed);
  MixValues(current, setupValues, before ? nullptr : keyed, 2, alpha, blend);

  // The discrete values switch at keys; mixing out returns them to setup.
  const bool toSetup = before ? (blend == MixBlend::Setup || blend == MixBlend::First)
                              : (blend == MixBlend::Setup && direction == MixDirection::Out);
  // In the remaining cases the flags keep their current values: before the first key with Replace
  // or Add, and when mixing out with any blend but Setup.
  if (toSetup) {
    constraint.bendDirection = setup.bendDirection;
    constraint.compress = setup.compress;
    constraint.stretch = setup.stretch;
  } else if (!before && direction == MixDirection::In) {
    // A successful sample means a key lies at or before `time`, so the index is valid. The flags
    // ignore alpha: even a slight mix in switches them fully.
    const Flags& flags = m_flags[KeyBefore(Times(), time)];
    constraint.bendDirection = flags.bendDirection;
    constraint.compress = flags.compress;
    constraint.stretch = flags.stretch;
  }
}

void TransformConstraintTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*,
                                        float alpha, MixBlend blend, MixDirection) const
{
  TransformConstraint& constraint = *skeleton.transformConstraints[m_index];
  if (!constraint.active)
    return;
  const TransformConstraintData& setup = constraint.data;
  // The three arrays run in the same order as the keyed values: rotate, translate, scale, shear.
  // Changing one means changing all.
  float* const current[4] = {&constraint.rotateMix, &constraint.translateMix, &constraint.scaleMix,
                             &constraint.shearMix};
  const float setupValues[4] = {setup.rotateMix, setup.translateMix, setup.scaleMix, setup.shearMix};
  float keyed[4];
  MixValues(current, setupValues, Sample(time, keyed) ? keyed : nullptr, 4, alpha, blend);
}

void PathConstraintTimeline::Apply(Skeleton& skeleton, float, float time, std::vector<const Event*>*, float alpha,
                                   MixBlend blend, MixDirection) const
{
  PathConstraint& constraint = *skeleton.pathConstraints[m_index];
  if (!constraint.active)
    return;
  const PathConstraintData& setup = constraint.data;
  float keyed[2];
  // Only the first element is filled for position and spacing, which have one value per key; the
  // mix kind fills both.
  const float* values = Sample(time, keyed) ? keyed : nullptr;
  if (m_kind == TimelineKind::PathConstraintPosition) {
    MixValue(constraint.position, setup.position, values, alpha, blend);
  } else if (m_kind == TimelineKind::PathConstraintSpacing) {
    // One constraint can have separate timelines for position, spacing and mixes, so each kind
    // writes only its own fields.
    MixValue(constraint.spacing, setup.spacing, values, alpha, blend);
  } else {
    float* const current[2] = {&constraint.rotateMix, &constraint.translateMix};
    const float setupValues[2] = {setup.rotateMix, setup.translateMix};
    MixValues(current, setupValues, values, 2, alpha, blend);
  }
}

} // namespace Platform::Spine
