#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "Platform/Audio/Sink.h"

namespace Platform::Audio {

// The SDL audio device, fed through SDL's queue and kept a few blocks ahead.
class SdlSink : public Sink {
public:
  // Null when SDL's audio subsystem cannot start.
  static std::unique_ptr<SdlSink> Create();
  ~SdlSink() override;

  bool Open() override;
  void Close() override;
  uint32_t ChannelMask() const override { return m_channelMask; }
  int WaitForRoom(int maxFrames) override;
  void Write(const int16_t* frames, int frameCount) override;
  void Interrupt() override { m_interrupted = true; }

private:
  SdlSink() = default;

  uint32_t m_device = 0;
  int m_channels = 0;
  uint32_t m_channelMask = 0;
  std::atomic<bool> m_interrupted{false};
};

} // namespace Platform::Audio
