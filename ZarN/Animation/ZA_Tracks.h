#pragma once
#include <cstdint>
#include <vector>

#include "ZarN/ZMath.h"

namespace Zarn::VirtualFileSystem {
class CFile;
}

// Keyframe tracks of scalars, vectors and rotations.
namespace Zarn::Animation {

enum ETrackType : int {
  kTrackFloat = 1,
  kTrackVector = 3,
  kTrackRotation = 20,
};

class CTrackBase {
public:
  struct SKeyTime {
    float time;
    float inverseSpan; // 1 / (next time - time); 1 for the last key
  };

  explicit CTrackBase(int type) : type(type) {}
  virtual ~CTrackBase() = default;

  int KeyCount() const { return static_cast<int>(keys.size()); }
  // Fills the inverse spans once the times are in.
  void ComputeSpans();

  int type;
  std::vector<SKeyTime> keys;
};

template <typename T>
class CTrack : public CTrackBase {
public:
  CTrack();
  std::vector<T> values; // one per key
};

template <> inline CTrack<float>::CTrack() : CTrackBase(kTrackFloat) {}
template <> inline CTrack<V3X>::CTrack() : CTrackBase(kTrackVector) {}
template <> inline CTrack<Qt>::CTrack() : CTrackBase(kTrackRotation) {}

// Reads the part of a track record after its name: type, key count and keys.
// Null for a track that cannot be used (no keys); fatal "Unsupported type"
// for an unknown type.
CTrackBase* LoadTrack(VirtualFileSystem::CFile* file);

// The keys around time t and the fraction between them. With a cursor the
// search starts at the last key found, and the cursor follows.
float FindKey(const CTrackBase& track, float t, int& i0, int& i1, int* cursor);

// The track's value at time t.
float Sample(const CTrack<float>& track, float t, int* cursor);
V3X Sample(const CTrack<V3X>& track, float t, int* cursor);
Qt Sample(const CTrack<Qt>& track, float t, int* cursor);

} // namespace Zarn::Animation
