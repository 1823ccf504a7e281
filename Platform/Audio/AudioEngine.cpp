/*
 * Mixes the queued buffers of the source voices into blocks of 16-bit frames and hands them to a
 * sink. The engine owns the sink, the voices and the mixer thread, which runs from
 * CreateMasteringVoice until DestroyMaster. For each block the thread waits for room, lets each
 * voice add itself to a float mix under m_lock, converts the sum to PCM, runs the collected end
 * callbacks with the lock released and then writes. The voices' setters take the same lock, so a
 * change falls between two blocks. A mastering voice must exist before a source voice can be made.
 */
#include "Platform/Audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {
namespace {

constexpr int kBlockFrames = 512;

uint32_t PlayEnd(const Buffer& b) { return b.playLength ? b.playBegin + b.playLength : b.sampleCount; }
uint32_t LoopEnd(const Buffer& b) { return b.loopLength ? b.loopBegin + b.loopLength : PlayEnd(b); }

// Mix and NextSample index the samples without further checks, so they rely on what is enforced
// here.
bool IsValid(const Buffer& b)
{
  if (!b.samples || b.sampleCount == 0 || b.playBegin >= b.sampleCount)
    return false;
  // Summed in 64 bits so that a huge length cannot wrap: 100 + 4294967295 would come out as 99 in
  // 32 bits and pass the test below.
  const uint64_t playEnd = uint64_t(b.playBegin) + b.playLength;
  if (b.playLength && playEnd > b.sampleCount)
    return false;
  // Without loops the loop fields are never used, so their values do not matter.
  if (b.loopCount == 0)
    return true;
  const uint64_t loopEnd = b.loopLength ? uint64_t(b.loopBegin) + b.loopLength : PlayEnd(b);
  // The loop may begin before playBegin, but it must end after it and inside the play region;
  // otherwise playback would start already past the loop's end.
  return b.loopBegin < loopEnd && loopEnd <= PlayEnd(b) && loopEnd > b.playBegin;
}

int16_t ToPcm(float v)
{
  // Full scale is lopsided: -1.0 gives -32768, while 1.0 gives 32768 and is clamped to 32767.
  // Louder sums clip instead of wrapping round.
  const float scaled = std::nearbyint(v * 32768.0f);
  return int16_t(std::clamp(scaled, -32768.0f, 32767.0f));
}

} // namespace

// ---- source voice ----

SourceVoice::SourceVoice(Engine& engine, float maxFrequencyRatio, BufferEndCallback onBufferEnd, int outputChannels)
    : m_engine(engine), m_maxFrequencyRatio(maxFrequencyRatio), m_onBufferEnd(std::move(onBufferEnd))
{
  // A mono source plays on the front pair (or the single speaker) by default.
  m_matrix[0] = 1.0f;
  if (outputChannels > 1)
    m_matrix[1] = 1.0f;
}

void SourceVoice::SetVolume(float volume)
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_volume = volume;
}

float SourceVoice::GetVolume() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return m_volume;
}

bool SourceVoice::SetChannelVolumes(int channels, const float* volumes)
{
  if (channels != 1 || !volumes)
    return false;
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_channelVolume = volumes[0];
  return true;
}

bool SourceVoice::SetOutputMatrix(int sourceChannels, int destinationChannels, const float* levels)
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  if (sourceChannels != 1 || !levels || destinationChannels < 1 || destinationChannels > m_engine.m_channels)
    return false;
  // Clearing the remaining entries drops gains left by an earlier, wider matrix.
  for (int c = 0; c < kMaxChannels; ++c)
    m_matrix[c] = c < destinationChannels ? levels[c] : 0.0f;
  return true;
}

std::vector<float> SourceVoice::GetOutputMatrix() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return std::vector<float>(m_matrix, m_matrix + m_engine.m_channels);
}

bool SourceVoice::SubmitSourceBuffer(const Buffer& buffer)
{
  if (!IsValid(buffer))
    return false;
  System::CriticalSectionLock lock(m_engine.m_lock);
  // m_position belongs to the front buffer. With others queued it must stay as it is;
  // AdvancePastBoundaries sets it when this buffer's turn comes.
  if (m_queue.empty())
    m_position = buffer.playBegin;
  m_queue.push_back({buffer, buffer.loopCount});
  return true;
}

void SourceVoice::FlushSourceBuffers()
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_queue.clear();
  m_position = 0;
}

void SourceVoice::Start()
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_started = true;
}

void SourceVoice::Stop()
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_started = false;
}

bool SourceVoice::IsStarted() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return m_started;
}

void SourceVoice::SetFrequencyRatio(float ratio)
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  // The lower limit keeps the position moving forward. std::clamp needs its limits in order, which
  // CreateSourceVoice ensures by refusing a smaller maximum.
  m_frequencyRatio = std::clamp(ratio, kMinFrequencyRatio, m_maxFrequencyRatio);
}

float SourceVoice::GetFrequencyRatio() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return m_frequencyRatio;
}

VoiceState SourceVoice::GetState() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return {uint32_t(m_queue.size()), m_samplesPlayed};
}

void SourceVoice::Destroy() { m_engine.DestroyVoice(this); }

// Finds the sample that follows index in playing order, for interpolation: the loop's first sample
// at the loop's end, the next buffer's first at the play end, so that joins are interpolated too.
// With nothing queued behind, the last sample is repeated.
float SourceVoice::NextSample(const Queued& q, uint32_t index) const
{
  const Buffer& b = q.buffer;
  const uint32_t next = index + 1;
  if (q.loopsLeft > 0 && next >= LoopEnd(b))
    return b.samples[b.loopBegin];
  if (next < PlayEnd(b))
    return b.samples[next];
  if (m_queue.size() > 1)
    return m_queue[1].buffer.samples[m_queue[1].buffer.playBegin];
  return b.samples[index];
}

// Brings the position back inside a playable region after a step, keeping the fraction so that
// pitch stays even across joins. It repeats because one large step may cross several short loops
// or buffers.
void SourceVoice::AdvancePastBoundaries(EndedList& ended)
{
  while (!m_queue.empty()) {
    Queued& q = m_queue.front();
    const double loopEnd = LoopEnd(q.buffer);
    // The loop is tested first because it ends at or before the play end. With a loop from 100 to
    // 200, position 200.5 becomes 100.5.
    if (q.loopsLeft > 0 && m_position >= loopEnd) {
      m_position -= loopEnd - q.buffer.loopBegin;
      // An infinite loop is never counted down, so such a buffer leaves the queue only by a flush
      // or with its voice. A count of 2 plays the region three times.
      if (q.loopsLeft != kLoopInfinite)
        --q.loopsLeft;
      continue;
    }
    const double playEnd = PlayEnd(q.buffer);
    if (m_position < playEnd)
      return;
    const double excess = m_position - playEnd;
    // Collected, not called, because the engine's lock is held here. The context must be read
    // before the erase below, which invalidates q.
    if (m_onBufferEnd)
      ended.emplace_back(m_onBufferEnd, q.buffer.context);
    m_queue.erase(m_queue.begin());
    // The overshoot carries over: position 1001.25 with a play end of 1000 starts the next buffer
    // 1.25 samples in.
    m_position = m_queue.empty() ? 0.0 : m_queue.front().buffer.playBegin + excess;
  }
}

// Runs with the engine's lock held. It adds to out, never overwrites it, and leaves the remaining
// frames untouched when the queue runs dry.
void SourceVoice::Mix(float* out, int frames, int channels, EndedList& ended)
{
  if (!m_started)
    return;
  float gains[kMaxChannels];
  for (int c = 0; c < channels; ++c)
    gains[c] = m_volume * m_channelVolume * m_matrix[c];
  for (int f = 0; f < frames && !m_queue.empty(); ++f) {
    const Queued& q = m_queue.front();
    // In range because both submitting and AdvancePastBoundaries leave the position before the
    // front buffer's play end.
    const uint32_t index = uint32_t(m_position);
    const float frac = float(m_position - index);
    float s = q.buffer.samples[index];
    if (frac > 0.0f)
      s += (NextSample(q, index) - s) * frac;
    s *= 1.0f / 32768.0f;
    for (int c = 0; c < channels; ++c)
      out[f * channels + c] += s * gains[c];
    m_position += m_frequencyRatio;
    // Counts output frames, not source samples: at ratio 2, 512 frames use up 1024 source samples
    // but add 512.
    ++m_samplesPlayed;
    AdvancePastBoundaries(ended);
  }
}

// ---- mastering voice ----

uint32_t MasteringVoice::GetChannelMask() const { return m_engine.m_channelMask; }
int MasteringVoice::GetChannelCount() const { return m_engine.m_channels; }

void MasteringVoice::SetVolume(float volume)
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  m_engine.m_masterVolume = volume;
}

float MasteringVoice::GetVolume() const
{
  System::CriticalSectionLock lock(m_engine.m_lock);
  return m_engine.m_masterVolume;
}

void MasteringVoice::Destroy() { m_engine.DestroyMaster(); }

// ---- engine ----

std::unique_ptr<Engine> Engine::Create()
{
  std::unique_ptr<Sink> sink = CreateSink();
  if (!sink)
    return nullptr;
  return std::unique_ptr<Engine>(new Engine(std::move(sink)));
}

Engine::Engine(std::unique_ptr<Sink> sink) : m_sink(std::move(sink)) {}

Engine::~Engine()
{
  // The mixer thread must have ended before the voices it walks are freed.
  DestroyMaster();
  m_voices.clear();
}

MasteringVoice* Engine::CreateMasteringVoice()
{
  System::CriticalSectionLock lock(m_lock);
  // An existing mastering voice is tested first, so a second call does not reopen a sink in use.
  if (m_master || !m_sink->Open())
    return nullptr;
  m_channelMask = m_sink->ChannelMask();
  // Mix has room for kMaxChannels gains, and a mask without bits still yields one channel.
  m_channels = std::clamp(ChannelCountOfMask(m_channelMask), 1, kMaxChannels);
  m_masterVolume = 1.0f;
  m_master.reset(new MasteringVoice(*this));
  m_quit = false;
  // Started last, since the thread reads m_channels and m_quit straight away.
  m_mixer = std::thread(&Engine::MixerThread, this);
  return m_master.get();
}

SourceVoice* Engine::CreateSourceVoice(float maxFrequencyRatio, BufferEndCallback onBufferEnd)
{
  System::CriticalSectionLock lock(m_lock);
  // Written as a negated comparison so that NaN is refused as well.
  if (!m_master || !(maxFrequencyRatio >= kMinFrequencyRatio))
    return nullptr;
  m_voices.emplace_back(new SourceVoice(*this, maxFrequencyRatio, std::move(onBufferEnd), m_channels));
  return m_voices.back().get();
}

void Engine::DestroyMaster()
{
  if (!m_master)
    return;
  // The order matters: the flag is set before the wake-up, so the woken thread sees it, and the
  // sink closes only after the join, as the thread may still be writing. m_lock is not held while
  // joining because the thread needs it to finish its block.
  m_quit = true;
  m_sink->Interrupt();
  if (m_mixer.joinable())
    m_mixer.join();
  m_sink->Close();
  System::CriticalSectionLock lock(m_lock);
  m_master.reset();
}

void Engine::DestroyVoice(SourceVoice* voice)
{
  System::CriticalSectionLock lock(m_lock);
  // The lock keeps the voice from being freed in the middle of a Mix. The caller's pointer is dead
  // afterwards.
  std::erase_if(m_voices, [voice](const auto& v) { return v.get() == voice; });
}

void Engine::MixerThread()
{
  std::vector<float> mix;
  std::vector<int16_t> pcm;
  SourceVoice::EndedList ended;
  while (!m_quit) {
    // Waits without the lock, so setters are not held up while the output is full.
    const int frames = m_sink->WaitForRoom(kBlockFrames);
    if (frames <= 0)
      continue;
    const int channels = m_channels;
    // Zeroed for each block because voices add to it; with no voice playing, silence is written
    // and the output keeps its pace.
    mix.assign(size_t(frames) * channels, 0.0f);
    pcm.resize(mix.size());
    {
      System::CriticalSectionLock lock(m_lock);
      for (auto& voice : m_voices)
        voice->Mix(mix.data(), frames, channels, ended);
      for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] = ToPcm(mix[i] * m_masterVolume);
    }
    for (auto& [callback, context] : ended)
      callback(context);
    ended.clear();
    m_sink->Write(pcm.data(), frames);
  }
}

} // namespace Platform::Audio
