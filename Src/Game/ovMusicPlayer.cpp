#include "Src/Game/ovMusicPlayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovRandom.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZAudioController.h"

namespace Ovenfly {
namespace {

// The engine's music stream in its own sound group, taken on first use.
class CEngineMusicOutput : public IMusicOutput {
public:
  void Play(const char* path) override { Zarn::PlayMusic(path, true); }
  void Stop() override { Zarn::StopMusic(); }
  void SetVolume(float volume) override
  {
    if (m_group < 0)
      m_group = Zarn::GetMusicGroup();
    Zarn::SetSoundGroupVolume(uint8_t(m_group), volume);
  }

private:
  int m_group = -1;
};

constexpr float kFadeSpeed = 5.0f;
constexpr float kSnap = 0.05f;
constexpr int kFirstVisitLocation = 13;

} // namespace

CMusicPlayer::CMusicPlayer(CGameData* gameData, std::unique_ptr<IMusicOutput> output)
  : m_pGameData(gameData), m_pOutput(output ? std::move(output) : std::make_unique<CEngineMusicOutput>())
{
}

CMusicPlayer::~CMusicPlayer() = default;

bool CMusicPlayer::IsTrackName(const char* name)
{
  if (!name || name[0] != 'w')
    return false;
  for (int i = 1; i < 4; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i])))
      return false;
  return name[4] == '\0';
}

bool CMusicPlayer::AddLevelTrack(const char* name)
{
  if (!IsTrackName(name))
    return false;
  m_levelPlaylist.emplace_back(name);
  return true;
}

const std::string& CMusicPlayer::Draw(const std::vector<std::string>& playlist)
{
  if (playlist.size() == 1)
    return playlist.front();
  return playlist[size_t(Random()) % playlist.size()];
}

void CMusicPlayer::PlayMenuMusic(bool force)
{
  if (!force && (m_bMenuMusicOn || (m_pGameData && m_pGameData->m_bProgressResetPending)))
    return;
  Stop(force);
  Play(Draw(m_menuPlaylist).c_str());
  m_bMenuMusicOn = true;
  m_bLevelMusicOn = false;
}

void CMusicPlayer::PlayLevelMusic()
{
  if (m_bLevelMusicOn)
    return;
  if (m_iState == Playing) {
    m_iState = FadingOut;
    m_fTargetFade = 0.0f;
  }
  if (m_levelPlaylist.empty())
    return;
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (save && m_pGameData->m_iCurrentLocation == kFirstVisitLocation && save->musicW008Played == 0) {
    Play("w008");
    save->musicW008Played = 1;
    m_pGameData->SetSaveDirty();
  } else {
    Play(Draw(m_levelPlaylist).c_str());
  }
  m_bMenuMusicOn = false;
  m_bLevelMusicOn = true;
}

void CMusicPlayer::Play(const char* name)
{
  if (m_iState != Silent) {
    m_iState = FadingOut;
    m_pendingTrack = name ? std::optional<std::string>(name) : std::nullopt;
    return;
  }
  m_iState = FadingIn;
  if (name)
    Start(name);
  m_fTargetFade = 1.0f;
  m_fFade = 0.0f;
  ApplyVolume();
}

void CMusicPlayer::Start(const std::string& name)
{
  const std::string path = "VFS/Music/" + name + ".ogg";
  m_pOutput->Play(path.c_str());
}

void CMusicPlayer::Stop(bool immediately)
{
  if (immediately) {
    m_iState = Silent;
    m_fTargetFade = 1.0f;
    m_fFade = 0.0f;
    ApplyVolume();
    m_pOutput->Stop();
  } else if (m_iState == Playing) {
    m_iState = FadingOut;
    m_fTargetFade = 0.0f;
  }
}

void CMusicPlayer::SetVolume(float volume, bool immediately)
{
  (m_bVolumeOverride ? m_fSavedTargetVolume : m_fTargetVolume) = volume;
  if (immediately) {
    m_fVolume = volume;
    ApplyVolume();
  } else {
    NudgeVolume(volume);
  }
}

void CMusicPlayer::NudgeVolume(float towards)
{
  m_fVolume += (towards - m_fVolume) * 0.01f;
  ApplyVolume();
}

void CMusicPlayer::Update(float dt)
{
  if (m_iState == FadingIn || m_iState == FadingOut) {
    m_fFade += (m_fTargetFade - m_fFade) * kFadeSpeed * dt;
    if (std::fabs(m_fTargetFade - m_fFade) <= kSnap) {
      if (m_iState == FadingIn) {
        m_fFade = m_fTargetFade;
        m_iState = Playing;
      } else {
        m_fFade = 0.0f;
        m_pOutput->Stop();
        m_iState = Silent;
        if (m_pendingTrack) {
          Start(*m_pendingTrack);
          m_pendingTrack.reset();
          m_iState = FadingIn;
          m_fTargetFade = 1.0f;
        }
      }
    }
    ApplyVolume();
  }
  if (m_fVolume != m_fTargetVolume) {
    if (std::fabs(m_fTargetVolume - m_fVolume) <= kSnap)
      m_fVolume = m_fTargetVolume;
    else
      m_fVolume += m_fVolumeSpeed * (m_fTargetVolume - m_fVolume) * dt;
    ApplyVolume();
  }
}

void CMusicPlayer::ApplyVolume()
{
  m_pOutput->SetVolume(std::clamp(m_fMusicSetting * m_fFade * m_fVolume, 0.0f, 1.0f));
}

} // namespace Ovenfly
