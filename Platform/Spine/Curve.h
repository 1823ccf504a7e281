#pragma once

namespace Platform::Spine {

// How a key's value moves towards the next key.
struct Curve {
  enum class Kind { Linear, Stepped, Bezier };
  Kind kind = Kind::Linear;
  // Bezier handles, x in time and y in value, both 0..1 of the segment.
  float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

  // Fraction of the value change reached at `percent` of the segment's time.
  float Apply(float percent) const;
};

} // namespace Platform::Spine
