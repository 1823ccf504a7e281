/*
 * Supplies the pulse colour and the halved working time.
 */
#include "Src/Apparatus/Location23/ovLoc23Parts.h"

#include <cmath>
#include <cstdint>
#include <numbers>

#include "Src/Apparatus/ovApparatus.h"

namespace Ovenfly {

Ulmara::RGBA PulseTowardWhite(const Ulmara::RGBA& colour, float timer)
{
  // The cosine maps to 1 at timer 0 and 0 at timer 1. At 0.5 a channel of 100 becomes 177.
  const float d = (std::cos(timer * std::numbers::pi_v<float>) + 1.0f) * 0.5f;
  auto channel = [d](uint8_t c) { return uint8_t(float(c) + float(255 - c) * d); };
  return {channel(colour.r), channel(colour.g), channel(colour.b), 255};
}

void HalveCookingTime(CApparatus& apparatus)
{
  // A cooking time of 8 s gives 4 s.
  apparatus.m_fDurationOverride = apparatus.GetCookingTime() * 0.5f;
  apparatus.m_bDurationOverride = true;
}

} // namespace Ovenfly
