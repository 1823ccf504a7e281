#pragma once
#include <cstdint>

namespace Zarn {

// Linear interpolation from one link's sample rate to the rate the engine
// plays a file at. Each link starts at its own first sample, and the output
// does not depend on how the link's samples are split into blocks.
class CRateConverter {
public:
  // A new link; rates are positive.
  void Start(int64_t fromRate, int64_t toRate);
  // The next block of the link; it must stay valid until Produce has used it up.
  void Feed(const float* samples, int count);
  // Up to max converted samples; 0 once the fed block is used up.
  int Produce(float* out, int max);

private:
  uint64_t m_from = 1;
  uint64_t m_to = 1;
  uint64_t m_produced = 0; // output samples of this link so far
  uint64_t m_consumed = 0; // input samples of this link before the fed block
  float m_last = 0.0f;     // the input sample before the fed block
  const float* m_input = nullptr;
  int m_count = 0;
};

} // namespace Zarn
