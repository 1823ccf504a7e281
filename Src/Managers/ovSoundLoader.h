#pragma once
#include <cstdint>
#include <list>
#include <memory>

#include "Framework/Core/Application/ulEvents.h"
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CEventDispatcher;
class CSoundModule;
namespace Layout {
class CLayout2D;
}
} // namespace Ulmara

namespace Ovenfly {

enum EUISoundID : int {
  Sound_Buy_Gems = 0,
  Sound_Buy_Coins,
  Sound_Buy_Upgrade,
  Sound_Unlock_Table_Spot,
  Sound_Level_Up,
  Sound_Claim_Bonus,
  Sound_Achievement,
  Sound_Unlock_Location,
  Sound_Casino_Spin,
  Sound_Casino_Spining,
  Sound_Casino_Stop_Spining,
  Sound_Casino_Won_Small,
  Sound_Casino_Won_Medium,
  Sound_Casino_Won_Big,
  Sound_Casino_Lost,
  Sound_Oven_Open,
  Sound_Oven_Close,
  Sound_Spill_Tea,
  Sound_Scroll,
  Sound_Upgrade_Max_Level,
  Sound_Level_End_Warning,
  Sound_Level_Starts,
  Sound_Level_Won,
  Sound_Level_Won_Safe_Opens,
  Sound_Level_Lost,
  Sound_DeviceID_Copied,
  Sound_Language_Changed,
  Sound_Options_Slider,
  Sound_Free_Gems,
  Sound_Free_Coins,
  Sound_Char_Left_Money,
  Sound_Take_Money,
  Sound_Star1_Show_Up,
  Sound_Star2_Show_Up,
  Sound_Star3_Show_Up,
  Sound_Money_Counter,
  Sound_Apparatus_Broken,
  Sound_Apparatus_Fixed,
  Sound_XP_Counter,
  Sound_Reached_1st_Star,
  Sound_Reached_2nd_Star,
  Sound_Reached_3rd_Star,
  Sound_XP_LevelUp_InGame,
  Sound_Fireworks,
  Sound_Birthday,
  Sound_Give_Food,
  Sound_New_Upgrades_Unlocked,
  Sound_Game_Starts,
  Sound_Tutorial_Tap,
  Sound_Level_Selected,
  Sound_Kitchen_Upgrade_Selected,
  Sound_Interior_Upgrade_Selected,
  Sound_Language_Selected,
  Sound_Free_Finished,
  Sound_ICloud_Loaded,
  Sound_Achievement_Notif,
  Sound_Claim_Earnings,
  Sound_Special_Offer_Apparatus_Activated,
  Sound_Buy,
  Sound_Sushi_Wrap,
  Sound_Sushi_Roll_Out,
  Sound_Warmer_Door_Open,
  Sound_Warmer_Door_Close,
  Sound_Location_Completed,
  Sound_Challenge_Level_Completed,
  Sound_Challenge_Reward_Claimed,
  Sound_Level_Selection_Button_Hover,
  Sound_Level_Selection_Button_Clicked,
  Sound_Tournament_Level_Completed,
  Sound_Tournament_Position_Changed,
  kUISoundCount
};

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
