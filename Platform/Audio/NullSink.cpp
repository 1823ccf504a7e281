/*
 * Drops the samples and reports only their frame count to the pacer, which decides how fast the
 * mixer may run.
 */
#include "Platform/Audio/NullSink.h"

namespace Platform::Audio {

NullSink::NullSink(uint32_t channelMask, std::shared_ptr<StepClock> clock)
    : m_channelMask(channelMask), m_pacer(std::move(clock))
{
}

bool NullSink::Open()
{
  m_pacer.Start();
  return true;
}

void NullSink::Close() { m_pacer.Stop(); }

void NullSink::Write(const int16_t*, int frameCount) { m_pacer.Written(frameCount); }

} // namespace Platform::Audio
