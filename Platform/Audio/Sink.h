#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// Where the mixer's output goes: a sound device, nowhere, or a WAV file.
// The mixer thread asks for room, mixes that many frames and writes them.
namespace Platform::Audio {

class Sink {
public:
  virtual ~Sink() = default;

  // Opens the output; false when there is none to open.
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Speaker layout of the opened output (one bit per speaker position).
  virtual uint32_t ChannelMask() const = 0;
  // Blocks until the output wants more; returns how many frames to mix
  // (at most maxFrames), or 0 once interrupted.
  virtual int WaitForRoom(int maxFrames) = 0;
  // Interleaved 16-bit frames, one sample per channel.
  virtual void Write(const int16_t* frames, int frameCount) = 0;
  // Wakes a waiting WaitForRoom so the mixer thread can end.
  virtual void Interrupt() = 0;
};

using SinkFactory = std::function<std::unique_ptr<Sink>()>;

// The output every new engine uses; the default is the SDL audio device.
// A factory that returns null makes engine creation fail.
void SetSinkFactory(SinkFactory factory);
std::unique_ptr<Sink> CreateSink();

int ChannelCountOfMask(uint32_t channelMask);
// The speaker layout of a device with this many channels, in the usual order.
uint32_t ChannelMaskOfCount(int channels);

} // namespace Platform::Audio
