#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Audio/Sink.h"
#include "Platform/System/CriticalSection.h"

// A small software mixer: one engine, one mastering voice that owns the
// output, and mono 16-bit 44,100 Hz source voices fed with queued buffers.
// Mixing runs on the engine's own thread while a mastering voice exists.
namespace Platform::Audio {

constexpr int kSampleRate = 44100;
constexpr int kMaxChannels = 8;
constexpr uint32_t kLoopInfinite = 255;
constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;

// A queued piece of sound. The samples are not copied: they must stay valid
// until the buffer has ended or been flushed.
struct Buffer {
  const int16_t* samples = nullptr;
  uint32_t sampleCount = 0;
  uint32_t playBegin = 0;
  uint32_t playLength = 0; // 0: to the end of the samples
  uint32_t loopBegin = 0;
  uint32_t loopLength = 0; // 0: to the end of the play region
  uint32_t loopCount = 0;  // extra passes over the loop region, or kLoopInfinite
  void* context = nullptr; // handed to the buffer-end callback
};

struct VoiceState {
  uint32_t buffersQueued = 0; // the playing one included
  uint64_t samplesPlayed = 0;
};

// Called on the mixer thread when a buffer has played to its end (not when it
// is flushed), outside the engine's lock, so it may submit more.
using BufferEndCallback = std::function<void(void* context)>;

class Engine;

class SourceVoice {
public:
  void SetVolume(float volume);
  float GetVolume() const;
  // The voice has one channel, so exactly one volume.
  bool SetChannelVolumes(int channels, const float* volumes);
  // Gains from the single source channel to the first destinationChannels
  // output channels; the others get nothing.
  bool SetOutputMatrix(int sourceChannels, int destinationChannels, const float* levels);
  // One gain per output channel of the mastering voice.
  std::vector<float> GetOutputMatrix() const;

  bool SubmitSourceBuffer(const Buffer& buffer);
  // Drops every queued buffer, the playing one too.
  void FlushSourceBuffers();
  void Start();
  // Pauses where it is; Start continues from there.
  void Stop();
  bool IsStarted() const;
  // Limited to the voice's maximum ratio.
  void SetFrequencyRatio(float ratio);
  float GetFrequencyRatio() const;
  VoiceState GetState() const;
  void Destroy();

private:
  friend class Engine;
  struct Queued {
    Buffer buffer;
    uint32_t loopsLeft;
  };

  SourceVoice(Engine& engine, float maxFrequencyRatio, BufferEndCallback onBufferEnd, int outputChannels);
  using EndedList = std::vector<std::pair<BufferEndCallback, void*>>;
  // Adds this voice into the interleaved mix; ended buffers are collected.
  void Mix(float* out, int frames, int channels, EndedList& ended);
  void AdvancePastBoundaries(EndedList& ended);
  float NextSample(const Queued& q, uint32_t index) const;

  Engine& m_engine;
  const float m_maxFrequencyRatio;
  const BufferEndCallback m_onBufferEnd;
  std::vector<Queued> m_queue;
  double m_position = 0; // in samples of the front buffer
  bool m_started = false;
  float m_volume = 1.0f;
  float m_channelVolume = 1.0f;
  float m_matrix[kMaxChannels] = {};
  float m_frequencyRatio = 1.0f;
  uint64_t m_samplesPlayed = 0;
};

class MasteringVoice {
public:
  uint32_t GetChannelMask() const;
  int GetChannelCount() const;
  void SetVolume(float volume);
  float GetVolume() const;
  // Stops the mixer and closes the output; source voices fall silent.
  void Destroy();

private:
  friend class Engine;
  explicit MasteringVoice(Engine& engine) : m_engine(engine) {}
  Engine& m_engine;
};

class Engine {
public:
  // Null when no output can be made (the sink factory gave none).
  static std::unique_ptr<Engine> Create();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Opens the output and starts mixing; null when the output cannot be
  // opened or a mastering voice already exists.
  MasteringVoice* CreateMasteringVoice();
  // Null without a mastering voice.
  SourceVoice* CreateSourceVoice(float maxFrequencyRatio, BufferEndCallback onBufferEnd = {});

private:
  friend class SourceVoice;
  friend class MasteringVoice;
  explicit Engine(std::unique_ptr<Sink> sink);
  void DestroyMaster();
  void DestroyVoice(SourceVoice* voice);
  void MixerThread();

  mutable System::CriticalSection m_lock;
  std::unique_ptr<Sink> m_sink;
  std::unique_ptr<MasteringVoice> m_master;
  uint32_t m_channelMask = 0;
  int m_channels = 0;
  float m_masterVolume = 1.0f;
  std::vector<std::unique_ptr<SourceVoice>> m_voices;
  std::thread m_mixer;
  std::atomic<bool> m_quit{false};
};

} // namespace Platform::Audio
