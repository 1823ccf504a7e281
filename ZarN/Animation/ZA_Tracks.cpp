/*
 * Reads keyframe tracks and samples them at a given time. LoadTrack chooses the value type and
 * ReadKeys fills the keys, ending with ComputeSpans because FindKey multiplies by the stored
 * inverse spans instead of dividing. The Sample overloads take two keys and a fraction from
 * FindKey and interpolate between them, with a slerp for rotations.
 */
#include "ZarN/Animation/ZA_Tracks.h"

#include "ZarN/Animation/ZA_Animator.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <memory>

namespace Zarn::Animation {

namespace {

void ReadValue(VirtualFileSystem::CFile* file, float& out) { out = file->ReadFloat(); }

void ReadValue(VirtualFileSystem::CFile* file, V3X& out)
{
  out.x = file->ReadFloat();
  out.y = file->ReadFloat();
  out.z = file->ReadFloat();
}

void ReadValue(VirtualFileSystem::CFile* file, Qt& out)
{
  out.x = file->ReadFloat();
  out.y = file->ReadFloat();
  out.z = file->ReadFloat();
  out.w = file->ReadFloat();
}

template <typename T>
CTrackBase* ReadKeys(VirtualFileSystem::CFile* file, uint32_t count)
{
  if (count == 0)
    return nullptr;
  // Held by a unique_ptr so that a read that throws half-way frees the track.
  auto track = std::make_unique<CTrack<T>>();
  // Grown key by key: a damaged count ends at the file's end, not in a huge
  // allocation.
  for (uint32_t i = 0; i < count; ++i) {
    const float time = file->ReadFloat();
    T value;
    ReadValue(file, value);
    // The 1.0f is a placeholder until ComputeSpans runs, as a span needs the next key's time.
    track->keys.push_back({time, 1.0f});
    track->values.push_back(value);
  }
  track->ComputeSpans();
  return track.release();
}

float Lerp(float a, float b, float f) { return a + (b - a) * f; }

} // namespace

void CTrackBase::ComputeSpans()
{
  // Key times 0, 0.5, 0.5 give inverse spans 2, 0 and 1.
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const float span = keys[i + 1].time - keys[i].time;
    // Keys at the same time (or out of order) give no interpolation.
    keys[i].inverseSpan = span > 0.0f ? 1.0f / span : 0.0f;
  }
  if (!keys.empty())
    keys.back().inverseSpan = 1.0f;
}

CTrackBase* LoadTrack(VirtualFileSystem::CFile* file)
{
  const int type = static_cast<uint8_t>(file->ReadInt8());
  const uint32_t count = ReadU32(file);
  switch (type) {
  case kTrackFloat: return ReadKeys<float>(file, count);
  case kTrackVector: return ReadKeys<V3X>(file, count);
  case kTrackRotation: return ReadKeys<Qt>(file, count);
  default: ZARN_FATAL("Unsupported type");
  }
}

// Needs at least one key. With keys at 0, 1 and 3, time 2 gives keys 1 and 2 and the fraction (2 -
// 1) * 0.5 = 0.5. Times outside the keys return one key twice with fraction 0, and leave the
// cursor as it was.
float FindKey(const CTrackBase& track, float t, int& i0, int& i1, int* cursor)
{
  const int count = track.KeyCount();
  const int last = count - 1;
  if (t >= track.keys[last].time) {
    i0 = i1 = last;
    return 0.0f;
  }
  if (t <= 0.0f || count == 1) {
    i0 = i1 = 0;
    return 0.0f;
  }
  // Limited to count - 2 so that i + 1 is still a key; a single key has already returned above.
  int i = std::clamp(cursor ? *cursor : 0, 0, count - 2);
  // Steps back when time has jumped backwards, as when playback restarts; the loop after it
  // handles normal forward play in few steps.
  while (i > 0 && t < track.keys[i].time)
    --i;
  while (i < count - 2 && t > track.keys[i + 1].time)
    ++i;
  i0 = i;
  i1 = i + 1;
  if (cursor)
    *cursor = i;
  // Clamped so that a time before a late first key holds the first value.
  return std::clamp((t - track.keys[i].time) * track.keys[i].inverseSpan, 0.0f, 1.0f);
}

float Sample(const CTrack<float>& track, float t, int* cursor)
{
  int i0, i1;
  const float f = FindKey(track, t, i0, i1, cursor);
  return Lerp(track.values[i0], track.values[i1], f);
}

V3X Sample(const CTrack<V3X>& track, float t, int* cursor)
{
  int i0, i1;
  const float f = FindKey(track, t, i0, i1, cursor);
  const V3X& a = track.values[i0];
  const V3X& b = track.values[i1];
  return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f), Lerp(a.z, b.z, f)};
}

Qt Sample(const CTrack<Qt>& track, float t, int* cursor)
{
  int i0, i1;
  const float f = FindKey(track, t, i0, i1, cursor);
  Qt out;
  SlerpQt(track.values[i0], f, out, track.values[i1]);
  return out;
}

} // namespace Zarn::Animation
