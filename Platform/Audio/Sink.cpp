/*
 * Picks the sink for a new engine, a set factory taking precedence over SDL, and converts between
 * channel counts and speaker masks.
 */
#include "Platform/Audio/Sink.h"

#include <bit>

#include "Platform/Audio/SdlSink.h"

namespace Platform::Audio {
namespace {
SinkFactory g_factory;
} // namespace

// An empty factory brings the SDL default back.
void SetSinkFactory(SinkFactory factory) { g_factory = std::move(factory); }

std::unique_ptr<Sink> CreateSink()
{
  if (g_factory)
    return g_factory();
  return SdlSink::Create();
}

int ChannelCountOfMask(uint32_t channelMask) { return std::popcount(channelMask); }

uint32_t ChannelMaskOfCount(int channels)
{
  // Each mask has as many bits as channels, so ChannelCountOfMask reverses it; counts outside 1 to
  // 8 give 0.
  switch (channels) {
  case 1: return 0x4;   // front centre
  case 2: return 0x3;   // front left, right
  case 3: return 0xB;   // 2.1
  case 4: return 0x33;  // quadraphonic
  case 5: return 0x3B;  // 4.1
  case 6: return 0x3F;  // 5.1
  case 7: return 0x70F; // 6.1
  case 8: return 0x63F; // 7.1
  default: return 0;
  }
}

} // namespace Platform::Audio
