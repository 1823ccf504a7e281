#pragma once
#include <cstdio>
#include <string>

#include "Platform/Audio/Pacer.h"
#include "Platform/Audio/Sink.h"

namespace Platform::Audio {

// Writes the output to a 16-bit PCM WAV file, paced in real time or by a
// StepClock. The header is kept up to date after every block, so the file
// can be read while the output is open. Each Open starts the file anew.
class WavSink : public Sink {
public:
  WavSink(std::string path, uint32_t channelMask = 0x3, std::shared_ptr<StepClock> clock = nullptr);
  ~WavSink() override;

  bool Open() override;
  void Close() override;
  uint32_t ChannelMask() const override { return m_channelMask; }
  int WaitForRoom(int maxFrames) override { return m_pacer.WaitForRoom(maxFrames); }
  void Write(const int16_t* frames, int frameCount) override;
  void Interrupt() override { m_pacer.Interrupt(); }

private:
  void WriteHeader();

  std::string m_path;
  uint32_t m_channelMask;
  Pacer m_pacer;
  std::FILE* m_file = nullptr;
  uint32_t m_dataBytes = 0;
};

} // namespace Platform::Audio
