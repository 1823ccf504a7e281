#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Game/ovManagers.h"
#include "Src/Game/ovUISoundIDs.h"

namespace Ulmara {
class CEventDispatcher;
class CSoundModule;
namespace Layout {
class CLayout2D;
}
} // namespace Ulmara

namespace Ovenfly {

// The "SoundID" text of a UI sound id; null outside 0 to 69.
const char* UISoundName(int id);

// The game's sound player over the sound module: the UI sounds bound from
// the "UISounds" layout, loaded on first use and unloaded when idle; the
// sounds of five events; pausing, resuming and stopping sound group 0 around
// some dialogs and screens; and the appliances' and customers' sounds, with a
// lower volume for several instances of one sound and a queue for requests
// made while they are held. Game thread only.
class CSoundLoader : public ISoundLoader, public Ulmara::IEventHandler {
public:
  struct SPlayingSound {
    Ulmara::CSoundData* sound;
    Ulmara::SSoundHandle handle;
  };
  struct SHeldRequest {
    enum EKind : int { Play = 0, Stop = 1 };
    Ulmara::CSoundData* sound;
    std::weak_ptr<Ulmara::SSoundHandle> out; // play: the caller's, written when carried out
    Ulmara::SSoundHandle handle; // stop
    int kind;
    int group;
  };
  struct SLoadedSound {
    Ulmara::CResourceBase* resource;
    float idle;
    bool longIdle;
    bool pinned;
  };

  static constexpr float kIdleSeconds = 5.0f;
  static constexpr float kLongIdleSeconds = 20.0f;

  explicit CSoundLoader(CGameData* gameData);
  ~CSoundLoader() override;
  CSoundLoader(const CSoundLoader&) = delete;
  CSoundLoader& operator=(const CSoundLoader&) = delete;

  void OnEvent(const Ulmara::SEvent* event) override;

  void PlayUISound(unsigned id, int group) override;
  void StartUISound(int id, Ulmara::SSoundHandle* out) override;
  void StopUISound(const Ulmara::SSoundHandle& handle) override;
  void PauseSoundGroup(int group) override;
  void ResumeSoundGroup(int group) override;
  void PlaySoundObject(Ulmara::Layout::CSoundObject* object, Ulmara::SSoundHandle* out, int group) override;
  void LoadUISound(unsigned id, bool unloadWhenIdle) override;
  void UnloadUISound(int id) override;
  void PlayGameSound(Ulmara::CSoundData* sound, std::weak_ptr<Ulmara::SSoundHandle> out) override;
  void StopGameSound(Ulmara::CSoundData* sound, const Ulmara::SSoundHandle& handle) override;
  void StopGameSounds() override;
  void SetGameSoundsHeld(bool held) override { m_bGameSoundsHeld = held; }
  bool AreGameSoundsHeld() const override { return m_bGameSoundsHeld; }
  void Update(float dt) override;

  void PlayGameSoundNow(Ulmara::CSoundData* sound, Ulmara::SSoundHandle* out, int group);
  void StopGameSoundNow(Ulmara::CSoundData* sound, const Ulmara::SSoundHandle& handle);

  // Null where the layout has no sound object for the id, or outside 0 to 69.
  Ulmara::Layout::CSoundObject* GetUISound(int id) const;
  bool IsMusicPaused() const override { return m_bMusicPaused; }
  // Nothing mutes the loader's own sounds: the volumes alone set them.
  bool IsMuted() const override { return false; }
  void SetMusicPaused(bool paused) override { m_bMusicPaused = paused; }
  const std::list<SPlayingSound>& GetPlayingSounds() const { return m_playing; }
  const std::list<SHeldRequest>& GetHeldRequests() const { return m_held; }
  const std::list<SLoadedSound>& GetLoadedSounds() const { return m_loaded; }

private:
  void BindUISounds(const Ulmara::Layout::CLayout2D* layout);
  // Loads the object's sound when it is not in the loaded list; false when it
  // has no sound data.
  bool EnsureLoaded(Ulmara::Layout::CSoundObject* object);
  void PlayObject(Ulmara::Layout::CSoundObject* object, Ulmara::SSoundHandle* out, int group, bool longIdle);
  SLoadedSound* FindLoaded(const Ulmara::CResourceBase* resource);
  void KeepLoaded(Ulmara::CResourceBase* resource, bool longIdle);
  // One request less; unloaded when none is left.
  static void ReleaseLoaded(Ulmara::CResourceBase* resource);
  bool IsCurrent(const Ulmara::SSoundHandle& handle) const;
  void OnDialogClosed(int dialog);
  bool HasOpenDialogs() const;

  bool m_bGameSoundsHeld = false;
  bool m_bMusicPaused = false;
  struct SEventSound {
    int32_t event;
    int32_t sound;
  };
  SEventSound m_eventSounds[5] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};
  Ulmara::Layout::CSoundObject* m_uiSounds[kUISoundCount] = {}; // the layout's
  std::list<SPlayingSound> m_playing;
  std::list<SHeldRequest> m_held;
  std::list<SLoadedSound> m_loaded;
  CGameData* m_pGameData;
  Ulmara::CSoundModule* m_pSoundModule;
  Ulmara::CEventDispatcher* m_pDispatcher = nullptr;
  Ulmara::CResourceBase* m_pLayout = nullptr; // "UISounds", one request held
};

} // namespace Ovenfly
