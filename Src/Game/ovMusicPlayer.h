#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Src/Game/ovManagers.h"

namespace Ovenfly {

class CGameData;

// Where the music player's stream and volume go; the engine's music stream
// and its sound group unless a test hands in its own.
class IMusicOutput {
public:
  virtual ~IMusicOutput() = default;
  // Starts the file looping, replacing what plays.
  virtual void Play(const char* path) = 0;
  virtual void Stop() = 0;
  virtual void SetVolume(float volume) = 0;
};

// The streamed background music: the menu track on the menus, a random
// track of the level's playlist in a level, cross-faded.
class CMusicPlayer : public IGamePart {
public:
  enum EState : int { Silent = 0, Playing = 1, FadingIn = 2, FadingOut = 3 };

  explicit CMusicPlayer(CGameData* gameData, std::unique_ptr<IMusicOutput> output = nullptr);
  ~CMusicPlayer() override;

  // "w" and three decimal digits.
  static bool IsTrackName(const char* name);

  void PlayMenuMusic(bool force);
  void PlayLevelMusic();
  // While something sounds, the name waits for the fade-out to end.
  void Play(const char* name);
  void Stop(bool immediately);
  void SetVolume(float volume, bool immediately);
  // The volume moves 1 % of the way to the value; the targets stay.
  void NudgeVolume(float towards);
  void Update(float dt);
  // Setting × fade × volume, clamped to 0..1, to the output.
  void ApplyVolume();

  void ClearLevelPlaylist() { m_levelPlaylist.clear(); }
  // False (and not added) for anything but a track name.
  bool AddLevelTrack(const char* name);
  const std::vector<std::string>& GetLevelPlaylist() const { return m_levelPlaylist; }

  int GetState() const { return m_iState; }
  float GetFade() const { return m_fFade; }
  float GetTargetFade() const { return m_fTargetFade; }
  float GetVolume() const { return m_fVolume; }
  bool IsMenuMusicOn() const { return m_bMenuMusicOn; }
  bool IsLevelMusicOn() const { return m_bLevelMusicOn; }
  const std::optional<std::string>& GetPendingTrack() const { return m_pendingTrack; }

  // Written directly by the screens that duck the music and by the options.
  bool m_bVolumeOverride = false;
  float m_fTargetVolume = 1.0f;
  float m_fSavedTargetVolume = 1.0f;
  float m_fVolumeSpeed = 5.0f;
  float m_fMusicSetting = 1.0f;

private:
  void Start(const std::string& name);
  static const std::string& Draw(const std::vector<std::string>& playlist);

  std::vector<std::string> m_menuPlaylist{"menu"};
  std::vector<std::string> m_levelPlaylist;
  std::optional<std::string> m_pendingTrack;
  CGameData* m_pGameData; // not owned
  std::unique_ptr<IMusicOutput> m_pOutput;
  bool m_bMenuMusicOn = false;
  bool m_bLevelMusicOn = false;
  float m_fVolume = 1.0f;
  float m_fTargetFade = 1.0f;
  float m_fFade = 0.0f;
  int m_iState = Silent;
};

} // namespace Ovenfly
