/*
 * Owns the mixer engine and turns voice indices into calls on its source voices. StartAudio builds
 * the engine, the mastering voice and the source voices, picks a panning function for the speakers
 * and then lets the controller put running sounds back on voices; StopAudio undoes this in
 * reverse. The voice functions keep volumes, speed and rate ratio in the voice's record and ignore
 * an index without a voice, so they do nothing while the output is down. UpdateAudioFade raises
 * the master level from silence after a start.
 */
#include "ZarN/ZAudio.h"

#include <algorithm>
#include <atomic>

#include "ZarN/ZAudioClock.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZTimer.h"

namespace Zarn {

SAudioOutput g_AudioOutput;

namespace {

using Platform::System::CriticalSectionLock;

// Level change per unit of CounterInterval: an interval of 0.05 adds 0.5, so 0.1 in total
// completes the fade.
constexpr float kFadeRate = 10.0f;

std::atomic<AudioCounterFunction> g_audioCounter{nullptr};

// One matrix serves all voices. The panning functions write only the speakers they use, so the
// other entries must already be 0.
float* Matrix() { return g_AudioOutput.outputMatrix; }

void Apply(SAudioVoice& voice, int channels)
{
  voice.voice->SetOutputMatrix(1, channels, Matrix());
}

void PanStereo(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = l;
  Matrix()[1] = r;
  Apply(v, 2);
}

void PanQuad(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = l;
  Matrix()[1] = r;
  Matrix()[2] = l;
  Matrix()[3] = r;
  Apply(v, 4);
}

void Pan41(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = l;
  Matrix()[1] = r;
  Matrix()[3] = l;
  Matrix()[4] = r;
  Apply(v, 5);
}

void Pan51(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = l;
  Matrix()[1] = r;
  Matrix()[4] = l;
  Matrix()[5] = r;
  Apply(v, 6);
}

void Pan71(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = l;
  Matrix()[1] = r;
  Matrix()[4] = l;
  Matrix()[5] = r;
  Matrix()[6] = l;
  Matrix()[7] = r;
  Apply(v, 8);
}

void PanMono(SAudioVoice& v, float l, float r)
{
  Matrix()[0] = std::max(l, r);
  Apply(v, 1);
}

SAudioVoice* VoiceAt(int index)
{
  if (index < 0 || index >= kAudioVoiceCount || !g_AudioOutput.voices[index].voice)
    return nullptr;
  return &g_AudioOutput.voices[index];
}

} // namespace

void SetCustomAudioCounter(AudioCounterFunction function) { g_audioCounter.store(function); }

uint64_t ReadAudioCounter()
{
  // Loaded once, so a custom counter removed between the test and the call cannot leave a null
  // pointer to call.
  const AudioCounterFunction custom = g_audioCounter.load();
  return custom ? custom() : ReadCounter();
}

PanningFunction PanningForChannelMask(uint32_t channelMask)
{
  // Compared as whole masks, not bit by bit, so a mask that is not listed falls back to one gain.
  switch (channelMask) {
  case 3: case 11: case 263: return PanStereo;
  case 51: return PanQuad;
  case 59: return Pan41;
  case 63: case 255: case 1551: return Pan51;
  case 1599: return Pan71;
  default: return PanMono;
  }
}

void StartAudio()
{
  SAudioOutput& out = g_AudioOutput;
  CriticalSectionLock lock(out.lock);
  if (out.engine)
    return;
  out.engine = Platform::Audio::Engine::Create();
  if (!out.engine)
    return;
  out.master = out.engine->CreateMasteringVoice();
  if (!out.master) {
    // IsAudioStarted tests the engine alone, so it must not remain without a mastering voice.
    out.engine.reset();
    return;
  }
  for (SAudioVoice& v : out.voices) {
    v.voice = out.engine->CreateSourceVoice(kMaxFrequencyRatio);
    if (v.voice) {
      v.voice->SetVolume(1.0f);
      const float one = 1.0f;
      v.voice->SetChannelVolumes(1, &one);
    }
    for (auto& buffer : v.streamBuffers)
      if (!buffer)
        buffer = std::make_unique<int16_t[]>(kStreamBlockSamples);
  }
  // Gains left from another speaker layout must not leak into this one.
  std::fill(std::begin(out.outputMatrix), std::end(out.outputMatrix), 0.0f);
  out.panning = PanningForChannelMask(out.master->GetChannelMask());
  out.masterLevel = 0.0f;
  out.masterFadeRate = kFadeRate;
  out.master->SetVolume(0.0f);
  out.lastFadeCounter = ReadAudioCounter();
  // Comes last, because it starts running sounds at once and needs the voices and the panning
  // function.
  OnAudioStarted();
}

void StopAudio()
{
  SAudioOutput& out = g_AudioOutput;
  CriticalSectionLock lock(out.lock);
  out.masterLevel = 0.0f;
  // Comes before the voices are destroyed, since it stops them and frees the buffers they play
  // from.
  OnAudioStopped();
  if (!out.engine)
    return;
  for (SAudioVoice& v : out.voices) {
    if (v.voice)
      v.voice->Destroy();
    v.voice = nullptr;
  }
  out.master->Destroy();
  out.master = nullptr;
  out.engine.reset();
}

bool IsAudioStarted() { return g_AudioOutput.engine != nullptr; }

void UpdateAudioFade()
{
  SAudioOutput& out = g_AudioOutput;
  // A start or stop holds this lock for its whole run; trying it keeps the update from waiting.
  if (!out.lock.TryEnter())
    return;
  CriticalSectionLock lock(out.lock, std::adopt_lock);
  if (!out.engine)
    return;
  if ((out.masterFadeRate > 0.0f && out.masterLevel >= 1.0f) || (out.masterFadeRate < 0.0f && out.masterLevel <= 0.0f))
    return;
  const uint64_t now = ReadAudioCounter();
  const float dt = CounterInterval(out.lastFadeCounter, now);
  out.lastFadeCounter = now;
  // A level of 0.95 with an interval of 0.02 would come to 1.15 and is held at 1.
  out.masterLevel = std::clamp(out.masterLevel + dt * out.masterFadeRate, 0.0f, 1.0f);
  out.master->SetVolume(out.masterLevel);
}

std::unique_ptr<SPlatformBuffer> CreatePlatformBuffer(const int16_t* samples, int count, int sampleRate, bool looped)
{
  auto buffer = std::make_unique<SPlatformBuffer>();
  buffer->sampleRate = sampleRate;
  // A 22050 Hz sound gets 0.5: it moves through its samples at half the output's rate.
  buffer->rateRatio = float(sampleRate) / float(kOutputSampleRate);
  buffer->samples.assign(samples, samples + std::max(count, 0));
  buffer->sampleCount = std::max(count, 0);
  buffer->looped = looped;
  return buffer;
}

void PlayPlatformBuffer(int index, SPlatformBuffer* buffer, int startSample)
{
  SAudioVoice* v = VoiceAt(index);
  if (!v || !buffer)
    return;
  const int count = buffer->sampleCount;
  // A start at or past the end begins at 0, as does a negative one.
  const int begin = startSample < count ? std::max(startSample, 0) : 0;
  Platform::Audio::Buffer b;
  b.samples = buffer->samples.data();
  b.sampleCount = uint32_t(count);
  b.playBegin = uint32_t(begin);
  b.playLength = uint32_t(count - begin);
  if (buffer->looped) {
    // The loop covers the whole sound, so a start in the middle applies to the first pass only.
    b.loopBegin = 0;
    b.loopLength = uint32_t(count);
    b.loopCount = Platform::Audio::kLoopInfinite;
  }
  b.context = buffer;
  v->rateRatio = buffer->rateRatio;
  v->voice->FlushSourceBuffers();
  v->voice->SubmitSourceBuffer(b);
  v->voice->SetFrequencyRatio(v->speed * v->rateRatio);
  v->voice->Start();
  g_AudioOutput.panning(*v, v->volumeLeft, v->volumeRight);
}

void SubmitStreamBlock(int index, const int16_t* samples, int sampleRate)
{
  SAudioVoice* v = VoiceAt(index);
  if (!v)
    return;
  int16_t* block = v->streamBuffers[v->streamIndex].get();
  // Copies a whole block whatever the stream has left, so the caller pads short data.
  std::copy(samples, samples + kStreamBlockSamples, block);
  v->streamIndex = (v->streamIndex + 1) % kStreamBuffersPerVoice;
  v->rateRatio = float(sampleRate) / float(kOutputSampleRate);
  if (v->voice->GetState().buffersQueued >= kMaxQueuedStreamBlocks)
    return;
  v->voice->SubmitSourceBuffer({block, kStreamBlockSamples});
  v->voice->SetFrequencyRatio(v->speed * v->rateRatio);
  v->voice->Start();
}

void StopVoice(int index)
{
  SAudioVoice* v = VoiceAt(index);
  if (!v)
    return;
  g_AudioOutput.panning(*v, 0.0f, 0.0f);
  v->voice->Stop();
  v->voice->FlushSourceBuffers();
}

void StopSoundSystem()
{
  CriticalSectionLock lock(g_AudioOutput.lock);
  for (int i = 0; i < kAudioVoiceCount; ++i)
    StopVoice(i);
}

void SetVoiceVolumes(int index, float left, float right)
{
  SAudioVoice* v = VoiceAt(index);
  if (!v)
    return;
  v->volumeLeft = left;
  v->volumeRight = right;
  g_AudioOutput.panning(*v, left, right);
}

void SetVoiceSpeed(int index, float speed)
{
  SAudioVoice* v = VoiceAt(index);
  if (!v)
    return;
  v->speed = speed;
  v->voice->SetFrequencyRatio(speed * v->rateRatio);
}

} // namespace Zarn
