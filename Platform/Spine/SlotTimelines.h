#pragma once
#include "Platform/Spine/Timeline.h"

#include <string>

namespace Platform::Spine {

class VertexAttachment;

// Which attachment a slot shows from each key on; an empty name shows none.
class AttachmentTimeline : public Timeline {
public:
  explicit AttachmentTimeline(int slotIndex) : m_slotIndex(slotIndex) {}

  void AddKey(float time, std::string attachmentName);
  int SlotIndex() const { return m_slotIndex; }
  // Name shown from `time`; null before the first key.
  const std::string* NameAt(float time) const;
  TimelineKind Kind() const override { return TimelineKind::Attachment; }
  PropertyKey Key() const override { return {TimelineKind::Attachment, m_slotIndex}; }
  float Duration() const override { return m_times.empty() ? 0.0f : m_times.back(); }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  int m_slotIndex;
  std::vector<float> m_times;
  std::vector<std::string> m_names;
};

// Slot colour, keyed as red, green, blue, alpha.
class ColorTimeline : public CurveTimeline {
public:
  explicit ColorTimeline(int slotIndex) : CurveTimeline(4), m_slotIndex(slotIndex) {}

  TimelineKind Kind() const override { return TimelineKind::Color; }
  PropertyKey Key() const override { return {TimelineKind::Color, m_slotIndex}; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  int m_slotIndex;
};

// Slot colour and dark colour, keyed as light red, green, blue, alpha, then
// dark red, green, blue.
class TwoColorTimeline : public CurveTimeline {
public:
  explicit TwoColorTimeline(int slotIndex) : CurveTimeline(7), m_slotIndex(slotIndex) {}

  TimelineKind Kind() const override { return TimelineKind::TwoColor; }
  PropertyKey Key() const override { return {TimelineKind::TwoColor, m_slotIndex}; }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  int m_slotIndex;
};

// Offsets of a vertex attachment's vertices while the slot shows it. Every key
// holds the full offset array (zeros where the file keys nothing).
class DeformTimeline : public Timeline {
public:
  DeformTimeline(int slotIndex, const VertexAttachment& attachment) : m_slotIndex(slotIndex), m_attachment(attachment) {}

  void AddKey(float time, std::vector<float> offsets, const Curve& curve);
  TimelineKind Kind() const override { return TimelineKind::Deform; }
  PropertyKey Key() const override { return {TimelineKind::Deform, m_slotIndex, &m_attachment}; }
  float Duration() const override { return m_times.empty() ? 0.0f : m_times.back(); }
  void Apply(Skeleton& skeleton, float lastTime, float time, std::vector<const Event*>* events, float alpha,
             MixBlend blend, MixDirection direction) const override;

private:
  int m_slotIndex;
  const VertexAttachment& m_attachment;
  std::vector<float> m_times;
  std::vector<std::vector<float>> m_offsets;
  std::vector<Curve> m_curves;
};

} // namespace Platform::Spine
