#pragma once
#include <cstdint>

#include "ZarN/ZAudio.h"

// The audio controller: whole sounds and streams played as instances on the
// output's voices. Positions are kept by the clock, so an instance survives
// pauses, suspension and the loss of the output, and ends on time without a
// voice. Sounds are grouped for common volume control; one music stream plays.
namespace Zarn {

constexpr int kSoundInstanceCount = 256;
constexpr int kSoundGroupCount = 16;

enum ESoundKind { SOUND_KIND_WHOLE = 0, SOUND_KIND_STREAM = 1 };

struct CSoundBase {
  int kind = SOUND_KIND_WHOLE;
  int group = 0;
  int sampleRate = 0;
  CSoundBase* prev = nullptr;
  CSoundBase* next = nullptr;
};

// A sound loaded whole.
struct CSound : CSoundBase {
  std::unique_ptr<SPlatformBuffer> platformBuffer; // while the output is up
  int16_t* samples = nullptr;                       // malloc'd
  uint32_t sampleCount = 0;
  bool looped = false;
};

// Produces up to samples samples into dst; fewer means the source has ended.
using SoundReadCallback = int (*)(short* dst, int samples, void* user);

// The two blocks of one playing streamed instance.
struct CSoundStream : CSoundBase {
  struct SBlock {
    int16_t samples[kStreamBlockSamples];
    int count = 0;
  };
  SBlock blocks[2];
  uint8_t current = 0;
  SoundReadCallback read = nullptr;
  void* user = nullptr;
};

enum ESoundInstanceFlags : uint32_t {
  SOUND_FLAG_AUDIO_SUSPENDED = 1,
  SOUND_FLAG_PAUSED_BY_REQUEST = 2,
};

struct SSoundInstance {
  CSoundBase* sound = nullptr;
  void* user = nullptr;
  uint64_t lastUpdate = 0;
  uint64_t position = 0; // in 1/256 samples; for a stream, within its current block
  int voice = -1;
  float volumeLeft = 0.0f;
  float volumeRight = 0.0f;
  float speed = 1.0f;
  bool pausedByRequest = false;
  uint32_t flags = 0;
  uint64_t id = 0; // 0: free
  SSoundInstance* prev = nullptr;
  SSoundInstance* next = nullptr;
};

struct SSoundHandle {
  uint64_t id = 0;
  SSoundInstance* instance = nullptr;

  bool IsValid() const;
  // True when the handle was valid and the instance was stopped.
  bool Stop();
};

struct SSoundGroup {
  bool allocated = false;
  float volume = 1.0f;
};

struct SAudioController {
  bool enabled = false;
  bool suspended = false;
  SSoundGroup groups[kSoundGroupCount];
  Platform::System::CriticalSection updateLock;
  Platform::System::CriticalSection deviceLock;
  Platform::System::CriticalSection soundLock;
  Platform::System::CriticalSection voiceLock;
  Platform::System::CriticalSection instanceLock;
};

extern SAudioController g_AudioController;

// Fatal "Failed to load sound %s" when neither name.ogg nor name.wav exists.
CSound* LoadSound(const char* name, bool looped);
void FreeSound(CSound* sound);
// A negative volumeRight uses volumeLeft for both; volumes are limited to 0..1.
void PlaySound(SSoundHandle& handle, CSound* sound, float volumeLeft, float volumeRight, float speed);
void PlayStream(SSoundHandle& handle, int sampleRate, SoundReadCallback read, void* user, int group,
                float volumeLeft, float volumeRight, float speed);
bool SetSoundVolume(const SSoundHandle& handle, float left, float right);
// Called under the instance lock right after the paused-by-request flag changed.
void PauseSoundInstance(SSoundInstance* instance);
void ResumeSoundInstance(SSoundInstance* instance);

uint8_t AllocSoundGroup();
void SetSoundGroupVolume(uint8_t group, float volume);
// The group music plays in, allocated by the first call.
uint8_t GetMusicGroup();

void UpdateAudio();
void SuspendAudio();
void ResumeAudio();
// Device hooks of the output's start and stop.
void OnAudioStarted();
void OnAudioStopped();

// False, with a warning in the log, when the file is missing or does not decode.
bool PlayMusic(const char* path, bool loop);
void StopMusic();
// The handle of the music instance; stale once it has ended.
const SSoundHandle& GetMusicHandle();

// How many instances are playing (tests and diagnostics).
int CountActiveSoundInstances();
// Stops everything and forgets groups and music; only tests need this.
void ResetAudioControllerForTests();

} // namespace Zarn
