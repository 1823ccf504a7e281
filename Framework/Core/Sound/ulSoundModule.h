#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulModule.h"
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "ZarN/ZAudioController.h"

namespace Zarn {
class COggDecoder;
}

namespace Ulmara {

class CAudioTicker;
class CSoundData;

// One of the sound module's play channels; free while sound is null.
struct SSoundChannel {
  // What the stream read callback gets: the channel's own decoder.
  struct SStreamSource {
    Zarn::COggDecoder* decoder = nullptr;
    bool loop = false;
  };

  SSoundHandle handle; // as last issued
  Zarn::SSoundHandle engineHandle;
  CSoundData* sound = nullptr;
  SStreamSource stream; // decoder null for a whole sound
  int32_t group = -1;
};

// The framework's mixer front: 24 play channels with handles, groups to pause
// and resume, and event 8 (AppSoundFinished) each time a channel is freed,
// with reason 0 when the sound ended by itself (at the next update) and 1
// when it was stopped (at once). Its ticker keeps the engine's audio update
// running while the game thread is busy. Channels are used on the game
// thread only.
class CSoundModule : public IModule {
public:
  static constexpr int kChannelCount = 24;

  CSoundModule();
  ~CSoundModule() override;

  bool Init() override;
  bool Shutdown() override;
  // Frees the channels whose sound has ended, then moves the playlist on.
  void Update() override;

  // With every channel busy, no sound or a stream that did not decode, the
  // handle is invalid, on channel 24, and nothing starts.
  SSoundHandle Play(CSoundData* sound, int group, float volumeLeft, float volumeRight, float speed);
  // The handle is current and its sound is playing.
  bool IsPlaying(const SSoundHandle& handle) const;
  // The handle is current but its sound is not playing (ended, or paused or
  // suspended).
  bool IsInactive(const SSoundHandle& handle) const;
  // Stops the sound when the handle still owns a busy channel; false when
  // there was none.
  bool Stop(const SSoundHandle& handle);
  void PauseGroup(int group);
  void ResumeGroup(int group);
  void StopUngroupedSounds();

  // Sends event 8 for the channel, then frees it.
  void ReleaseChannel(int channel, int reason);
  // Stops a stream's channel whose data is going away.
  void StopChannelForRelease(int channel);

  // The engine's music is playing (not paused, not suspended).
  bool IsMusicPlaying() const;
  // Any other case: no music, music that ended, or music paused or suspended.
  bool IsMusicInactive() const;

  // Music names played one after the other, each once; with loop the list
  // starts over after its last entry.
  void SetPlaylist(std::vector<std::string> names, bool loop);
  // Plays the first entry; the module's update starts each next one when the
  // one before has ended.
  void StartPlaylist();
  // Stops the music and the playlist.
  void StopPlaylist();
  // The entry playing; -1 when stopped.
  int GetPlaylistPosition() const { return m_iPlaylistPosition; }

  // Null while not initialised or out of range.
  const SSoundChannel* GetChannel(int channel) const;
  uint32_t GetPlayCounter() const { return m_uPlayCounter; }
  // Null while not initialised.
  CAudioTicker* GetTicker() const { return m_pTicker; }
  // Ends the ticker's thread (engine stop); the ticker object stays.
  void StopTicker();

private:
  bool IsCurrent(const SSoundHandle& handle) const;
  void StopChannel(int channel);
  void StepPlaylist();
  void PlayPlaylistEntry();
  void SetGroupPaused(int group, bool paused);

  std::unique_ptr<SSoundChannel[]> m_channels;
  int m_iChannelCount = 0;
  uint32_t m_uPlayCounter = 0;
  std::vector<std::string> m_playlist;
  int32_t m_iPlaylistPosition = -1;
  bool m_bPlaylistLoop = true;
  CAudioTicker* m_pTicker = nullptr;
};

inline CSoundModule* g_pSoundModule = nullptr;

} // namespace Ulmara
