#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Audio/AudioEngine.h"
#include "Platform/System/CriticalSection.h"

// Audio output: the mixer engine with its mastering voice and a fixed set of
// mono source voices, the speaker-layout panning and the master fade-in.
namespace Zarn {

constexpr int kAudioVoiceCount = 24;
constexpr int kStreamBlockSamples = 8192;
constexpr int kStreamBuffersPerVoice = 3;
constexpr int kMaxQueuedStreamBlocks = 64;
constexpr float kMaxFrequencyRatio = 2.0f;
constexpr int kOutputSampleRate = 44100;

struct SAudioVoice {
  Platform::Audio::SourceVoice* voice = nullptr;
  std::unique_ptr<int16_t[]> streamBuffers[kStreamBuffersPerVoice];
  int streamIndex = 0;
  float volumeLeft = 0.0f;
  float volumeRight = 0.0f;
  float speed = 1.0f;
  float rateRatio = 1.0f;
};

// One whole sound as the output plays it.
struct SPlatformBuffer {
  int sampleRate = 0;
  float rateRatio = 1.0f;
  std::vector<int16_t> samples;
  int sampleCount = 0;
  bool looped = false;
};

// Maps a voice's left and right volume onto the speaker layout.
using PanningFunction = void (*)(SAudioVoice& voice, float left, float right);

struct SAudioOutput {
  std::unique_ptr<Platform::Audio::Engine> engine;
  Platform::Audio::MasteringVoice* master = nullptr;
  SAudioVoice voices[kAudioVoiceCount];
  PanningFunction panning = nullptr;
  float outputMatrix[8] = {};
  float masterLevel = 0.0f;
  float masterFadeRate = 0.0f;
  uint64_t lastFadeCounter = 0;
  Platform::System::CriticalSection lock;
};

extern SAudioOutput g_AudioOutput;

void StartAudio();
void StopAudio();
bool IsAudioStarted();
// The per-update master fade step; skipped while a start or stop is running.
void UpdateAudioFade();
// The panning function for a mastering voice's channel mask.
PanningFunction PanningForChannelMask(uint32_t channelMask);

std::unique_ptr<SPlatformBuffer> CreatePlatformBuffer(const int16_t* samples, int count, int sampleRate, bool looped);
void PlayPlatformBuffer(int voice, SPlatformBuffer* buffer, int startSample);
void SubmitStreamBlock(int voice, const int16_t* samples, int sampleRate);
void StopVoice(int voice);
// Every voice stopped, under the audio lock (the game is about to exit).
void StopSoundSystem();
// A playing voice's volumes and speed, stored in its record and applied.
void SetVoiceVolumes(int voice, float left, float right);
void SetVoiceSpeed(int voice, float speed);

} // namespace Zarn
