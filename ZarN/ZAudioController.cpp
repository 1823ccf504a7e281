/*
 * Plays whole sounds and streams by the clock rather than by what the mixer reports. An instance
 * keeps its position in 1/256 samples, which UpdateAudio advances to decide when a sound loops, a
 * stream block is used up or the instance ends; a voice is only lent to it and may be missing.
 * Pausing, suspension and loss of the output take voices away, and resuming gives one back at the
 * position reached. Where locks nest, they are taken in the order update, device, instance, voice,
 * sound. Music is one stream fed by an Ogg decoder.
 */
#include "ZarN/ZAudioController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ZarN/ZAudioClock.h"
#include "ZarN/ZAudioFile.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZTimer.h"
#include "ZarN/oggdec/ZOggDecode.h"
#include "ZarN/oggdec/ZOggStream.h"

namespace Zarn {

SAudioController g_AudioController;

namespace {

using Lock = Platform::System::CriticalSectionLock;
constexpr uint64_t kFull = kStreamBlockSamples;

SAudioController& C = g_AudioController;

// Instances: a fixed pool; the active ones in start order.
SSoundInstance g_instances[kSoundInstanceCount];
SSoundInstance* g_freeInstances = nullptr;
SSoundInstance* g_activeHead = nullptr;
SSoundInstance* g_activeTail = nullptr;
uint64_t g_lastId = 0;

// Chains the pool during static initialization. It pushes from the last index down, so instance 0
// is the first handed out.
struct SInstancePoolInit {
  SInstancePoolInit()
  {
    for (int i = kSoundInstanceCount - 1; i >= 0; --i) {
      g_instances[i].next = g_freeInstances;
      g_freeInstances = &g_instances[i];
    }
  }
} g_instancePoolInit;

// Voices: the output's voice indices not in use; exists while the output is up.
int g_freeVoices[kAudioVoiceCount];
int g_freeVoiceCount = 0;
bool g_voicePoolUp = false;

// Every sound and stream, newest first.
CSoundBase* g_sounds = nullptr;

// The music being played. The group number outlives each piece, while stream, decoder and handle
// belong to the current one.
struct SMusic {
  int group = -1;
  COggStream* stream = nullptr;
  COggDecoder* decoder = nullptr;
  bool loop = false;
  SSoundHandle handle;
} g_music;

// ---- lists ----

void LinkSound(CSoundBase* sound)
{
  sound->prev = nullptr;
  sound->next = g_sounds;
  if (g_sounds)
    g_sounds->prev = sound;
  g_sounds = sound;
}

void UnlinkSound(CSoundBase* sound)
{
  (sound->prev ? sound->prev->next : g_sounds) = sound->next;
  if (sound->next)
    sound->next->prev = sound->prev;
  sound->prev = sound->next = nullptr;
}

// Takes a free instance and appends it to the active list, or returns null when the pool is used
// up. It sets only the id and the links; StartInstance must overwrite what the last sound left in
// the other fields.
SSoundInstance* TakeInstance()
{
  SSoundInstance* inst = g_freeInstances;
  if (!inst)
    return nullptr;
  g_freeInstances = inst->next;
  inst->prev = g_activeTail;
  inst->next = nullptr;
  (g_activeTail ? g_activeTail->next : g_activeHead) = inst;
  g_activeTail = inst;
  // Id 0 marks a free instance, so the counter steps over it when it wraps.
  if (++g_lastId == 0)
    ++g_lastId;
  inst->id = g_lastId;
  return inst;
}

void ReturnInstance(SSoundInstance* inst)
{
  (inst->prev ? inst->prev->next : g_activeHead) = inst->next;
  (inst->next ? inst->next->prev : g_activeTail) = inst->prev;
  inst->id = 0;
  inst->sound = nullptr;
  inst->prev = nullptr;
  inst->next = g_freeInstances;
  g_freeInstances = inst;
}

// ---- instance helpers (instance lock held) ----

uint32_t ComputeFlags(const SSoundInstance& inst)
{
  return (C.suspended ? SOUND_FLAG_AUDIO_SUSPENDED : 0u) | (inst.pausedByRequest ? SOUND_FLAG_PAUSED_BY_REQUEST : 0u);
}

void AdvancePosition(SSoundInstance& inst, uint64_t now)
{
  if (now > inst.lastUpdate) {
    const uint64_t ticks = now - inst.lastUpdate;
    const uint64_t f = g_Engine.counterFrequency;
    // Ticks over frequency are seconds, and 256 steps make one sample. At 44100 Hz, speed 1 and a
    // frequency of 1000000, 10000 ticks give 441 samples, stored as 112896. Half the frequency is
    // added to round to nearest.
    const float p = float(inst.sound->sampleRate) * inst.speed * float(ticks) * 256.0f;
    inst.position += (uint64_t(p) + f / 2) / f;
  }
  // Taken over even when the clock went back, as a switch of counter may cause; otherwise the
  // position would stand still until the clock caught up.
  inst.lastUpdate = now;
}

int TakeVoice()
{
  Lock lock(C.voiceLock);
  if (!g_voicePoolUp || g_freeVoiceCount == 0)
    return -1;
  return g_freeVoices[--g_freeVoiceCount];
}

void ReleaseVoice(SSoundInstance& inst)
{
  if (inst.voice < 0)
    return;
  Lock lock(C.voiceLock);
  // Silenced before the index returns to the pool, so the next user finds nothing queued.
  StopVoice(inst.voice);
  if (g_voicePoolUp)
    g_freeVoices[g_freeVoiceCount++] = inst.voice;
  inst.voice = -1;
}

float GroupVolume(const CSoundBase& sound)
{
  return C.groups[std::clamp(sound.group, 0, kSoundGroupCount - 1)].volume;
}

void ApplyVolumes(SSoundInstance& inst)
{
  if (inst.voice < 0)
    return;
  Lock lock(C.voiceLock);
  // The voice gets the product: a left volume of 0.5 in a group at 0.5 plays at 0.25. The instance
  // keeps the plain 0.5, so a later group change starts from it again.
  const float g = GroupVolume(*inst.sound);
  SetVoiceVolumes(inst.voice, inst.volumeLeft * g, inst.volumeRight * g);
}

// Reads the next block of a stream; the caller holds the sound lock, so read runs under it. A
// count below a full block is the mark by which the other functions see that the data has ended.
void FillBlock(CSoundStream& s, CSoundStream::SBlock& block)
{
  const int got = s.read ? s.read(block.samples, kStreamBlockSamples, s.user) : 0;
  block.count = std::clamp(got, 0, kStreamBlockSamples);
  // SubmitStreamBlock copies a full block whatever the count, so the rest has to be silence.
  std::fill(block.samples + block.count, block.samples + kStreamBlockSamples, int16_t(0));
}

// Drops n samples from the front of the stream's data.
void SkipStream(CSoundStream& s, uint64_t n)
{
  Lock lock(C.soundLock);
  // Skipping 10000 samples uses up the current full block of 8192, refills it and makes the other
  // one current, with 1808 left to drop.
  while (n > 0 && n >= uint64_t(s.blocks[s.current].count)) {
    CSoundStream::SBlock& cur = s.blocks[s.current];
    // A short block was the last one, so the stream is over: it is left empty for the next update
    // to stop.
    if (uint64_t(cur.count) < kFull) {
      cur.count = 0;
      std::fill(std::begin(cur.samples), std::end(cur.samples), int16_t(0));
      return;
    }
    n -= uint64_t(cur.count);
    FillBlock(s, cur);
    s.current ^= 1;
  }
  if (n == 0)
    return;
  CSoundStream::SBlock& cur = s.blocks[s.current];
  CSoundStream::SBlock& other = s.blocks[s.current ^ 1];
  const bool curWasFull = uint64_t(cur.count) == kFull;
  std::memmove(cur.samples, cur.samples + n, size_t(cur.count - int(n)) * 2);
  cur.count -= int(n);
  // A short block is the last: nothing follows it to top it up with.
  if (curWasFull) {
    // With 1808 dropped, 6384 samples remain and 1808 move over from a full other block, which
    // then asks read for 1808 new ones. If read supplies them, both blocks are full again and the
    // stream can go on.
    const int k = std::min(int(n), other.count);
    const bool otherWasFull = uint64_t(other.count) == kFull;
    std::memcpy(cur.samples + cur.count, other.samples, size_t(k) * 2);
    cur.count += k;
    std::memmove(other.samples, other.samples + k, size_t(other.count - k) * 2);
    other.count -= k;
    if (otherWasFull && s.read)
      other.count += std::clamp(s.read(other.samples + other.count, k, s.user), 0, k);
  }
  std::fill(cur.samples + cur.count, cur.samples + kStreamBlockSamples, int16_t(0));
  std::fill(other.samples + other.count, other.samples + kStreamBlockSamples, int16_t(0));
}

void GiveWholeVoice(SSoundInstance& inst, uint64_t now)
{
  inst.lastUpdate = now;
  CSound& sound = static_cast<CSound&>(*inst.sound);
  const int v = TakeVoice();
  if (v < 0)
    return;
  inst.voice = v;
  Lock lock(C.voiceLock);
  // Set before playing, since PlayPlatformBuffer computes the frequency ratio from the record,
  // which still has the speed of its previous use.
  g_AudioOutput.voices[v].speed = inst.speed;
  PlayPlatformBuffer(v, sound.platformBuffer.get(), int(std::min<uint64_t>(inst.position / 256, INT32_MAX)));
  ApplyVolumes(inst);
  SetVoiceSpeed(v, inst.speed);
}

void GiveStreamVoice(SSoundInstance& inst, uint64_t now)
{
  CSoundStream& s = static_cast<CSoundStream&>(*inst.sound);
  // The data catches up with the clock whether or not a voice is free.
  SkipStream(s, inst.position / 256);
  // The current block now begins at the play position, so the offset starts again from 0.
  inst.position = 0;
  inst.lastUpdate = now;
  const int v = TakeVoice();
  if (v < 0)
    return;
  inst.voice = v;
  Lock lock(C.voiceLock);
  StopVoice(v);
  SetVoiceSpeed(v, inst.speed);
  {
    Lock soundLock(C.soundLock);
    const CSoundStream::SBlock& cur = s.blocks[s.current];
    SubmitStreamBlock(v, cur.samples, s.sampleRate);
    // A short current block has nothing after it; a full one is followed by the other block, so
    // one waits while one plays.
    if (uint64_t(cur.count) == kFull)
      SubmitStreamBlock(v, s.blocks[s.current ^ 1].samples, s.sampleRate);
  }
  ApplyVolumes(inst);
  SetVoiceSpeed(v, inst.speed);
}

// Ends an instance and frees its slot. A stream belongs to its one instance and is deleted here; a
// whole sound stays until FreeSound.
void StopInstance(SSoundInstance& inst)
{
  ReleaseVoice(inst);
  if (inst.sound && inst.sound->kind == SOUND_KIND_STREAM) {
    Lock lock(C.soundLock);
    UnlinkSound(inst.sound);
    delete static_cast<CSoundStream*>(inst.sound);
  }
  ReturnInstance(&inst);
}

void PauseInstance(SSoundInstance& inst, uint64_t now)
{
  // Only a running instance moves on; time spent already paused must not count.
  if (inst.flags == 0)
    AdvancePosition(inst, now);
  inst.flags = ComputeFlags(inst);
  if (inst.flags != 0)
    ReleaseVoice(inst);
}

// Gives a playing instance a voice at its position; a whole sound past its
// end wraps when looped and otherwise stays silent for the update to stop.
void GiveVoiceAtPosition(SSoundInstance& inst, uint64_t now)
{
  // Leaves a pause out of the position, since the next advance counts from here.
  inst.lastUpdate = now;
  if (inst.voice >= 0 || !g_voicePoolUp)
    return;
  if (inst.sound->kind == SOUND_KIND_STREAM) {
    GiveStreamVoice(inst, now);
    return;
  }
  const CSound& sound = static_cast<const CSound&>(*inst.sound);
  const uint64_t end = uint64_t(sound.sampleCount) * 256;
  if (inst.position >= end) {
    if (!sound.looped || end == 0)
      return;
    // In samples, a position of 1250 in a sound of 1000 becomes 250.
    inst.position %= end;
  }
  GiveWholeVoice(inst, now);
}

void ResumeInstance(SSoundInstance& inst, uint64_t now)
{
  inst.flags = ComputeFlags(inst);
  if (inst.flags == 0)
    GiveVoiceAtPosition(inst, now);
}

SSoundInstance* StartInstance(SSoundHandle& handle, CSoundBase* sound, void* user, float left, float right, float speed)
{
  handle = {};
  SSoundInstance* inst = TakeInstance();
  if (!inst)
    return nullptr;
  // A negative right volume means the same as the left.
  if (right < 0.0f)
    right = left;
  inst->sound = sound;
  inst->user = user;
  inst->volumeLeft = std::clamp(left, 0.0f, 1.0f);
  inst->volumeRight = std::clamp(right, 0.0f, 1.0f);
  inst->speed = speed;
  inst->position = 0;
  inst->voice = -1;
  inst->pausedByRequest = false;
  // Started while suspended, the instance gets nonzero flags and waits for the resume to get a
  // voice.
  inst->flags = ComputeFlags(*inst);
  inst->lastUpdate = ReadAudioCounter();
  handle = {inst->id, inst};
  return inst;
}

// Moves a stream from its used-up block to the other one. The position counts from the start of
// the current block, and this also runs without a voice, so a silent stream keeps reading in time.
void UpdateStreamInstance(SSoundInstance& inst, uint64_t now)
{
  CSoundStream& s = static_cast<CSoundStream&>(*inst.sound);
  const uint64_t curEnd = uint64_t(s.blocks[s.current].count) * 256;
  if (inst.position < curEnd)
    return;
  // At 8292 samples with a full block of 8192, playback is 100 samples into the other block.
  const uint64_t intoOther = inst.position - curEnd;
  if (curEnd < kFull * 256) {
    StopInstance(inst);
    return;
  }
  const CSoundStream::SBlock& other = s.blocks[s.current ^ 1];
  if (intoOther < uint64_t(other.count) * 256) {
    inst.position = intoOther;
    const int consumed = s.current;
    // A short other block means the data has run out, so there is nothing to read. The used block
    // keeps its old samples, but its short successor ends the stream before they are reached.
    const bool refill = uint64_t(other.count) == kFull;
    {
      Lock lock(C.soundLock);
      if (refill)
        FillBlock(s, s.blocks[consumed]);
      s.current ^= 1;
    }
    if (refill && inst.voice >= 0) {
      Lock lock(C.voiceLock);
      SubmitStreamBlock(inst.voice, s.blocks[consumed].samples, s.sampleRate);
    }
    return;
  }
  if (uint64_t(other.count) < kFull) {
    StopInstance(inst);
    return;
  }
  // Fell more than a block behind: skip ahead from the consumed block on.
  ReleaseVoice(inst);
  GiveVoiceAtPosition(inst, now);
}

// ---- WAV ----

bool ChunkIdIs(const uint8_t* id, const char* expected) { return std::memcmp(id, expected, 4) == 0; }

// Reads a mono 16-bit PCM WAV into a malloc'd buffer that FreeSound releases with free. Another
// format or a broken layout is fatal, and the fmt chunk has to be the first.
int16_t* ReadWav(const char* path, uint32_t& sampleCount, int& sampleRate)
{
  std::vector<uint8_t> bytes;
  if (!LoadAudioFile(path, bytes))
    ZARN_FATAL("Failed to open \"%s\"", path);
  CMemoryAudioFile file(path, std::move(bytes));
  uint8_t head[16];
  if (file.Read(head, 16) != 16 || std::memcmp(head + 8, "WAVEfmt ", 8) != 0)
    ZARN_FATAL("%s: Not a WAV", path);
  const uint32_t fmtSize = file.ReadU32();
  if (fmtSize < 16)
    ZARN_FATAL("%s: Unsupported format", path);
  uint8_t fmt[16];
  file.MustRead(fmt, 16);
  // Chunks are padded to an even size.
  const int64_t afterFmt = int64_t(file.Tell()) + (fmtSize - 16) + (fmtSize & 1);
  if (afterFmt > file.GetSize())
    ZARN_FATAL("%s: data segment not found", path);
  file.SeekSet(int(afterFmt));
  const int formatTag = fmt[0] | fmt[1] << 8;
  const int channels = fmt[2] | fmt[3] << 8;
  sampleRate = int(uint32_t(fmt[4]) | uint32_t(fmt[5]) << 8 | uint32_t(fmt[6]) << 16 | uint32_t(fmt[7]) << 24);
  const int bits = fmt[14] | fmt[15] << 8;
  if (formatTag != 1)
    ZARN_FATAL("%s: not a PCM", path);
  if (channels != 1)
    ZARN_FATAL("%s: %d channels. Only mono WAV's are supported", path, channels);
  if (bits != 16)
    ZARN_FATAL("%s: %d-bit. Only 16-bit samples are supported", path, bits);
  for (;;) {
    uint8_t id[4];
    if (file.Read(id, 4) != 4)
      ZARN_FATAL("%s: data segment not found", path);
    if (ChunkIdIs(id, "data"))
      break;
    uint8_t sizeBytes[4];
    if (file.Read(sizeBytes, 4) != 4)
      ZARN_FATAL("%s: data segment not found", path);
    const uint32_t size = uint32_t(sizeBytes[0]) | uint32_t(sizeBytes[1]) << 8 | uint32_t(sizeBytes[2]) << 16 |
                          uint32_t(sizeBytes[3]) << 24;
    const int64_t next = int64_t(file.Tell()) + size + (size & 1);
    if (next >= file.GetSize())
      ZARN_FATAL("%s: data segment not found", path);
    file.SeekSet(int(next));
  }
  const uint32_t dataBytes = file.ReadU32();
  if (dataBytes > uint32_t(file.GetSize() - file.Tell()))
    ZARN_FATAL("End of file on \"%s\"", path);
  // An odd last byte is dropped: 5 bytes make 2 samples.
  sampleCount = dataBytes / 2;
  int16_t* samples = static_cast<int16_t*>(std::malloc(std::max<size_t>(dataBytes, 2)));
  file.MustRead(samples, int(sampleCount * 2));
  return samples;
}

int MusicRead(short* dst, int samples, void*)
{
  return g_music.decoder ? g_music.decoder->ReadLooped(dst, samples, g_music.loop) : 0;
}

} // namespace

// ---- handles ----

bool SSoundHandle::IsValid() const
{
  if (id == 0 || !instance)
    return false;
  Lock lock(C.instanceLock);
  // Instances live in a static pool, so the pointer can be read long after the sound ended; the id
  // tells whether the slot still has the same run.
  return instance->id == id;
}

bool SSoundHandle::Stop()
{
  if (id == 0 || !instance)
    return false;
  Lock lock(C.instanceLock);
  if (instance->id != id)
    return false;
  StopInstance(*instance);
  return true;
}

// ---- sounds ----

CSound* LoadSound(const char* name, bool looped)
{
  // No fixed-size copy: a deep install folder must not cut the name short.
  const std::string oggPath = std::string(name) + ".ogg";
  const std::string wavPath = std::string(name) + ".wav";

  int16_t* samples = nullptr;
  uint32_t count = 0;
  int sampleRate = 0;
  if (AudioFileExists(oggPath.c_str())) {
    std::vector<uint8_t> bytes;
    if (!LoadAudioFile(oggPath.c_str(), bytes))
      ZARN_FATAL("Failed to open \"%s\"", oggPath.c_str());
    int byteCount = 0;
    // A file that does not decode is logged by the decoder and loads as silence.
    samples = DecodeOggWhole(bytes.data(), int(bytes.size()), byteCount, sampleRate, looped, oggPath.c_str());
    count = uint32_t(byteCount / 2);
  } else if (AudioFileExists(wavPath.c_str())) {
    samples = ReadWav(wavPath.c_str(), count, sampleRate);
  } else {
    ZARN_FATAL("Failed to load sound %s", name);
  }

  CSound* sound = new CSound();
  sound->kind = SOUND_KIND_WHOLE;
  sound->group = 0;
  sound->sampleRate = sampleRate > 0 ? sampleRate : kOutputSampleRate;
  sound->samples = samples;
  sound->sampleCount = count;
  sound->looped = looped;
  Lock lock(C.soundLock);
  LinkSound(sound);
  // With the output down, OnAudioStarted makes the buffer later from the samples kept here.
  if (g_voicePoolUp)
    sound->platformBuffer = CreatePlatformBuffer(samples, int(count), sound->sampleRate, looped);
  return sound;
}

void FreeSound(CSound* sound)
{
  if (!sound)
    return;
  {
    // Instances go first: they point at the sound, and their voices play from its platform buffer.
    Lock lock(C.instanceLock);
    for (SSoundInstance* inst = g_activeHead; inst;) {
      SSoundInstance* next = inst->next;
      if (inst->sound == sound)
        StopInstance(*inst);
      inst = next;
    }
  }
  Lock lock(C.soundLock);
  UnlinkSound(sound);
  std::free(sound->samples);
  delete sound;
}

void PlaySound(SSoundHandle& handle, CSound* sound, float volumeLeft, float volumeRight, float speed)
{
  handle = {};
  if (!sound)
    return;
  Lock lock(C.instanceLock);
  SSoundInstance* inst = StartInstance(handle, sound, nullptr, volumeLeft, volumeRight, speed);
  // An instance that gets no voice still runs by the clock, silently, so a sound without a loop
  // ends on time.
  if (inst && inst->flags == 0 && g_voicePoolUp)
    GiveWholeVoice(*inst, inst->lastUpdate);
}

void PlayStream(SSoundHandle& handle, int sampleRate, SoundReadCallback read, void* user, int group,
                float volumeLeft, float volumeRight, float speed)
{
  handle = {};
  CSoundStream* stream = new CSoundStream();
  stream->kind = SOUND_KIND_STREAM;
  stream->group = std::clamp(group, 0, kSoundGroupCount - 1);
  stream->sampleRate = sampleRate;
  stream->read = read;
  stream->user = user;
  {
    Lock lock(C.soundLock);
    // Both blocks are read on the calling thread before this returns, so read and user must be
    // ready by now.
    FillBlock(*stream, stream->blocks[0]);
    FillBlock(*stream, stream->blocks[1]);
    LinkSound(stream);
  }
  Lock lock(C.instanceLock);
  SSoundInstance* inst = StartInstance(handle, stream, user, volumeLeft, volumeRight, speed);
  if (!inst) {
    Lock soundLock(C.soundLock);
    UnlinkSound(stream);
    delete stream;
    return;
  }
  if (inst->flags == 0 && g_voicePoolUp)
    GiveStreamVoice(*inst, inst->lastUpdate);
}

bool SetSoundVolume(const SSoundHandle& handle, float left, float right)
{
  if (right < 0.0f)
    right = left;
  if (handle.id == 0 || !handle.instance)
    return false;
  Lock lock(C.instanceLock);
  SSoundInstance& inst = *handle.instance;
  if (inst.id != handle.id)
    return false;
  inst.volumeLeft = std::clamp(left, 0.0f, 1.0f);
  inst.volumeRight = std::clamp(right, 0.0f, 1.0f);
  ApplyVolumes(inst);
  return true;
}

void PauseSoundInstance(SSoundInstance* instance)
{
  Lock lock(C.instanceLock);
  // Reads pausedByRequest but does not set it: if it is false and audio is not suspended, the
  // instance plays on.
  if (instance && instance->id != 0)
    PauseInstance(*instance, ReadAudioCounter());
}

void ResumeSoundInstance(SSoundInstance* instance)
{
  Lock lock(C.instanceLock);
  if (instance && instance->id != 0)
    ResumeInstance(*instance, ReadAudioCounter());
}

// ---- groups ----

uint8_t AllocSoundGroup()
{
  // Groups 0 and 1 are not handed out; LoadSound puts whole sounds in 0.
  for (int g = 2; g < kSoundGroupCount; ++g) {
    if (!C.groups[g].allocated) {
      C.groups[g].allocated = true;
      return uint8_t(g);
    }
  }
  ZARN_FATAL("Out of free groups");
}

void SetSoundGroupVolume(uint8_t group, float volume)
{
  if (group >= kSoundGroupCount)
    return;
  Lock lock(C.instanceLock);
  C.groups[group].volume = std::clamp(volume, 0.0f, 1.0f);
  for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next)
    if (inst->sound->group == group)
      ApplyVolumes(*inst);
}

// ---- update, suspension, device ----

void UpdateAudio()
{
  if (!C.enabled)
    return;
  // Skips the step when another update, a suspension or an output change holds the lock; the next
  // one makes up the time from the clock.
  if (!C.updateLock.TryEnter())
    return;
  {
    Lock update(C.updateLock, std::adopt_lock);
    Lock lock(C.instanceLock);
    const uint64_t now = ReadAudioCounter();
    for (SSoundInstance* inst = g_activeHead; inst;) {
      // Read now, as stopping moves the instance to the free list.
      SSoundInstance* next = inst->next;
      inst->flags = ComputeFlags(*inst);
      if (inst->flags == 0) {
        AdvancePosition(*inst, now);
        if (inst->sound->kind == SOUND_KIND_STREAM) {
          UpdateStreamInstance(*inst, now);
        } else {
          const CSound& sound = static_cast<const CSound&>(*inst->sound);
          const uint64_t end = uint64_t(sound.sampleCount) * 256;
          if (inst->position >= end) {
            if (sound.looped && end > 0)
              inst->position %= end;
            else
              StopInstance(*inst);
          }
        }
      }
      inst = next;
    }
  }
  // Called with the update lock released: starting and stopping take the output lock first and the
  // update lock second.
  UpdateAudioFade();
}

void SuspendAudio()
{
  Lock update(C.updateLock);
  if (C.suspended)
    return;
  // Set under the update lock, so that UpdateAudio cannot refresh the flags before the loop:
  // PauseInstance needs the old 0 to count the time played up to now.
  C.suspended = true;
  Lock lock(C.instanceLock);
  const uint64_t now = ReadAudioCounter();
  for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next)
    PauseInstance(*inst, now);
}

void ResumeAudio()
{
  Lock update(C.updateLock);
  if (!C.suspended)
    return;
  C.suspended = false;
  if (!C.enabled)
    return;
  Lock lock(C.instanceLock);
  const uint64_t now = ReadAudioCounter();
  for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next)
    ResumeInstance(*inst, now);
}

void OnAudioStarted()
{
  Lock update(C.updateLock);
  Lock device(C.deviceLock);
  if (g_voicePoolUp)
    return;
  {
    Lock lock(C.voiceLock);
    // Filled backwards, so that TakeVoice, which pops from the end, hands out voice 0 first.
    for (int i = 0; i < kAudioVoiceCount; ++i)
      g_freeVoices[i] = kAudioVoiceCount - 1 - i;
    g_freeVoiceCount = kAudioVoiceCount;
    g_voicePoolUp = true;
  }
  {
    Lock lock(C.soundLock);
    // Buffers come before voices, because GiveWholeVoice plays the platform buffer.
    for (CSoundBase* s = g_sounds; s; s = s->next) {
      if (s->kind != SOUND_KIND_WHOLE)
        continue;
      CSound& sound = static_cast<CSound&>(*s);
      sound.platformBuffer = CreatePlatformBuffer(sound.samples, int(sound.sampleCount), sound.sampleRate, sound.looped);
    }
  }
  Lock lock(C.instanceLock);
  const uint64_t now = ReadAudioCounter();
  for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next) {
    inst->flags = ComputeFlags(*inst);
    if (inst->flags != 0)
      continue;
    // Counts the time the output was down, so a sound returns where it would have been.
    AdvancePosition(*inst, now);
    GiveVoiceAtPosition(*inst, now);
  }
}

void OnAudioStopped()
{
  Lock update(C.updateLock);
  Lock device(C.deviceLock);
  if (!g_voicePoolUp)
    return;
  {
    Lock lock(C.instanceLock);
    // Voices are released while the platform buffers still exist, as they may be playing from
    // them.
    for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next)
      ReleaseVoice(*inst);
    Lock voices(C.voiceLock);
    g_voicePoolUp = false;
    g_freeVoiceCount = 0;
  }
  Lock lock(C.soundLock);
  for (CSoundBase* s = g_sounds; s; s = s->next)
    if (s->kind == SOUND_KIND_WHOLE)
      static_cast<CSound*>(s)->platformBuffer.reset();
}

// ---- music ----

uint8_t GetMusicGroup()
{
  if (g_music.group < 0)
    g_music.group = AllocSoundGroup();
  return uint8_t(g_music.group);
}

bool PlayMusic(const char* path, bool loop)
{
  GetMusicGroup();
  StopMusic();
  if (!AudioFileExists(path)) {
    AudioWarning("Music file not found: \"%s\"\n", path);
    return false;
  }
  g_music.stream = COggStream::Open(path);
  if (!g_music.stream)
    return false;
  // Decoder and loop flag are set before PlayStream, which calls MusicRead at once to fill both
  // blocks.
  g_music.decoder = g_music.stream->CreateDecoder();
  g_music.loop = loop;
  PlayStream(g_music.handle, g_music.stream->GetSampleRate(), MusicRead, nullptr, g_music.group, 1.0f, -1.0f, 1.0f);
  SetSoundVolume(g_music.handle, 1.0f, -1.0f);
  return true;
}

const SSoundHandle& GetMusicHandle() { return g_music.handle; }

void StopMusic()
{
  // Stopping comes first: it deletes the sound stream whose callback reads through the decoder.
  // Only then can the decoder go, and after it the Ogg stream it came from.
  g_music.handle.Stop();
  g_music.handle = {};
  if (g_music.stream) {
    if (g_music.decoder)
      g_music.stream->DestroyDecoder(g_music.decoder);
    g_music.stream->Free();
  }
  g_music.decoder = nullptr;
  g_music.stream = nullptr;
}

int CountActiveSoundInstances()
{
  Lock lock(C.instanceLock);
  int count = 0;
  for (SSoundInstance* inst = g_activeHead; inst; inst = inst->next)
    ++count;
  return count;
}

void ResetAudioControllerForTests()
{
  StopMusic();
  {
    Lock lock(C.instanceLock);
    while (g_activeHead)
      StopInstance(*g_activeHead);
  }
  // The streams went with their instances, so what is left are whole sounds and the cast holds.
  while (g_sounds)
    FreeSound(static_cast<CSound*>(g_sounds));
  // Also forgets the music group, whose allocation is cleared below.
  g_music = SMusic{};
  C.enabled = false;
  C.suspended = false;
  for (SSoundGroup& g : C.groups)
    g = SSoundGroup{};
  SetCustomAudioCounter(nullptr);
}

} // namespace Zarn
