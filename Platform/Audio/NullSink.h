#pragma once
#include "Platform/Audio/Pacer.h"
#include "Platform/Audio/Sink.h"

namespace Platform::Audio {

// Discards the output, consuming it in real time or as a StepClock allows.
class NullSink : public Sink {
public:
  explicit NullSink(uint32_t channelMask = 0x3, std::shared_ptr<StepClock> clock = nullptr);

  bool Open() override;
  void Close() override;
  uint32_t ChannelMask() const override { return m_channelMask; }
  int WaitForRoom(int maxFrames) override { return m_pacer.WaitForRoom(maxFrames); }
  void Write(const int16_t* frames, int frameCount) override;
  void Interrupt() override { m_pacer.Interrupt(); }

private:
  uint32_t m_channelMask;
  Pacer m_pacer;
};

} // namespace Platform::Audio
