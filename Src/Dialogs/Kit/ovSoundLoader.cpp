/*
 * Turns UI sound ids, sound objects and game events into plays on the sound module, and tracks
 * what has to be unloaded or turned down later. The constructor loads the layout and binds its
 * sound objects to ids; UI plays then run through PlayObject, which loads the sound and notes it
 * in m_loaded. Game sounds go to m_playing at once or wait in m_held while they are held. Update
 * has to be called regularly: it ages m_loaded, prunes m_playing and carries out the held
 * requests. OnEvent pauses, resumes and stops sounds as dialogs and screens change.
 */
#include "Src/Dialogs/Kit/ovSoundLoader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulSoundObject.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Game/ovDialogIDs.h"
#include "ZarN/ZAudioController.h"

namespace Ovenfly {
namespace {

using Ulmara::CResourceBase;
using Ulmara::SSoundHandle;
using Ulmara::Layout::CSoundObject;

// The position in this table is the UI sound id: "Sound_Buy_Gems" is 0, "Sound_Level_Up" is 4. A
// name inserted or moved shifts the ids after it, and a missing one leaves a null at the end,
// which strcmp in BindUISounds can't take.
constexpr const char* kUISoundNames[kUISoundCount] = {
    "Sound_Buy_Gems", "Sound_Buy_Coins", "Sound_Buy_Upgrade", "Sound_Unlock_Table_Spot", "Sound_Level_Up",
    "Sound_Claim_Bonus", "Sound_Achievement", "Sound_Unlock_Location", "Sound_Casino_Spin", "Sound_Casino_Spining",
    "Sound_Casino_Stop_Spining", "Sound_Casino_Won_Small", "Sound_Casino_Won_Medium", "Sound_Casino_Won_Big",
    "Sound_Casino_Lost", "Sound_Oven_Open", "Sound_Oven_Close", "Sound_Spill_Tea", "Sound_Scroll",
    "Sound_Upgrade_Max_Level", "Sound_Level_End_Warning", "Sound_Level_Starts", "Sound_Level_Won",
    "Sound_Level_Won_Safe_Opens", "Sound_Level_Lost", "Sound_DeviceID_Copied", "Sound_Language_Changed",
    "Sound_Options_Slider", "Sound_Free_Gems", "Sound_Free_Coins", "Sound_Char_Left_Money", "Sound_Take_Money",
    "Sound_Star1_Show_Up", "Sound_Star2_Show_Up", "Sound_Star3_Show_Up", "Sound_Money_Counter",
    "Sound_Apparatus_Broken", "Sound_Apparatus_Fixed", "Sound_XP_Counter", "Sound_Reached_1st_Star",
    "Sound_Reached_2nd_Star", "Sound_Reached_3rd_Star", "Sound_XP_LevelUp_InGame", "Sound_Fireworks",
    "Sound_Birthday", "Sound_Give_Food", "Sound_New_Upgrades_Unlocked", "Sound_Game_Starts", "Sound_Tutorial_Tap",
    "Sound_Level_Selected", "Sound_Kitchen_Upgrade_Selected", "Sound_Interior_Upgrade_Selected",
    "Sound_Language_Selected", "Sound_Free_Finished", "Sound_ICloud_Loaded", "Sound_Achievement_Notif",
    "Sound_Claim_Earnings", "Sound_Special_Offer_Apparatus_Activated", "Sound_Buy", "Sound_Sushi_Wrap",
    "Sound_Sushi_Roll_Out", "Sound_Warmer_Door_Open", "Sound_Warmer_Door_Close", "Sound_Location_Completed",
    "Sound_Challenge_Level_Completed", "Sound_Challenge_Reward_Claimed", "Sound_Level_Selection_Button_Hover",
    "Sound_Level_Selection_Button_Clicked", "Sound_Tournament_Level_Completed",
    "Sound_Tournament_Position_Changed",
};

// An instance already listed takes 0.2 off the volume, down to 0.6: the first plays at 1.0, the
// second at 0.8, the third and later ones at 0.6.
constexpr float kInstanceVolumeStep = 0.2f;
constexpr float kLowestInstanceVolume = 0.6f;

bool IsAny(int value, std::initializer_list<int> list)
{
  return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

const char* UISoundName(int id) { return id >= 0 && id < kUISoundCount ? kUISoundNames[id] : nullptr; }

CSoundLoader::CSoundLoader(CGameData* gameData) : m_pGameData(gameData), m_pSoundModule(Ulmara::g_pSoundModule)
{
  m_pLayout = FindResource("UISounds");
  if (m_pLayout) {
    Ulmara::CResourceManager::Request(m_pLayout, false);
    // Loaded on the spot, because BindUISounds needs the layout's objects right after this.
    if (!m_pLayout->IsLoaded()) {
      m_pLayout->BeginLoad();
      m_pLayout->EndLoad();
    }
    if (auto* layout = dynamic_cast<Ulmara::CResourceLayout2D*>(m_pLayout))
      BindUISounds(layout->GetLayout());
  } else {
    Platform::System::Log("CSoundLoader: no \"UISounds\" layout; no UI sounds\n");
  }
  // A slot left at -1 would play nothing: PlayUISound takes the id as unsigned, so -1 is far out
  // of range.
  m_eventSounds[0] = {int(EUserEventType::AchievementCompleted), Sound_Achievement};
  m_eventSounds[1] = {int(EUserEventType::ApparatusBroke), Sound_Apparatus_Broken};
  m_eventSounds[2] = {int(EUserEventType::CoinsTakenFromCustomer), Sound_Take_Money};
  m_eventSounds[3] = {int(EUserEventType::TutorialBoxClose), Sound_Tutorial_Tap};
  m_eventSounds[4] = {int(EUserEventType::AchievementClaimed), Sound_Achievement_Notif};
  m_pDispatcher = gameData ? gameData->GetDispatcher() : nullptr;
  if (m_pDispatcher)
    m_pDispatcher->AddGlobalHandler(this);
}

CSoundLoader::~CSoundLoader()
{
  if (m_pLayout)
    Ulmara::CResourceManager::Release(m_pLayout, false);
  // Without this the dispatcher would keep a pointer to a deleted handler.
  if (m_pDispatcher)
    m_pDispatcher->RemoveHandler(this);
  for (const SLoadedSound& entry : m_loaded)
    ReleaseLoaded(entry.resource);
}

// Objects whose sound name isn't in the table are left out, and when two carry the same name the
// later one wins. The pointers belong to the layout, which is why the loader keeps its request on
// m_pLayout until the destructor. A null layout binds nothing.
void CSoundLoader::BindUISounds(const Ulmara::Layout::CLayout2D* layout)
{
  for (int i = 0; layout && i < layout->GetObjectCount(); ++i) {
    auto* sound = dynamic_cast<CSoundObject*>(layout->GetObject(i));
    if (!sound || sound->GetTypeID() != Ulmara::Layout::OBJECT_SOUND)
      continue;
    const char* name = GetPropertySoundID(sound);
    for (int id = 0; id < kUISoundCount; ++id)
      if (std::strcmp(name, kUISoundNames[id]) == 0) {
        m_uiSounds[id] = sound;
        break;
      }
  }
}

CSoundObject* CSoundLoader::GetUISound(int id) const
{
  return id >= 0 && id < kUISoundCount ? m_uiSounds[id] : nullptr;
}

CSoundLoader::SLoadedSound* CSoundLoader::FindLoaded(const CResourceBase* resource)
{
  for (SLoadedSound& entry : m_loaded)
    if (entry.resource == resource)
      return &entry;
  return nullptr;
}

// Restarts the idle time and takes over the latest caller's longIdle: a sound started by
// StartUISound and then played by PlayUISound falls back from 20 to 5 seconds. The pinned flag is
// left as it was.
void CSoundLoader::KeepLoaded(CResourceBase* resource, bool longIdle)
{
  if (SLoadedSound* entry = FindLoaded(resource)) {
    entry->idle = 0.0f;
    entry->longIdle = longIdle;
  } else {
    m_loaded.push_back({resource, 0.0f, longIdle, false});
  }
}

// Drops the list's own request. The unload happens only when no request is left, so a sound that
// something else still requests stays loaded.
void CSoundLoader::ReleaseLoaded(CResourceBase* resource)
{
  ReleaseResource(resource);
  if (resource->m_iRequestCount <= 0 && resource->IsLoaded())
    resource->Unload();
}

// A listed resource already holds the one request that ReleaseLoaded will give back, so it isn't
// requested again. After a true result the caller goes on to KeepLoaded, which records a request
// made here.
bool CSoundLoader::EnsureLoaded(CSoundObject* object)
{
  if (SLoadedSound* entry = FindLoaded(GetObjectResource(object))) {
    entry->idle = 0.0f;
  } else {
    RequestObjectResource(object);
    object->EnsureSoundLoaded();
  }
  return object->GetSoundData() != nullptr;
}

// The out handle is written only once Play has been called; for a null object, or one without
// sound data, it keeps its old value.
void CSoundLoader::PlayObject(CSoundObject* object, SSoundHandle* out, int group, bool longIdle)
{
  if (!object || !EnsureLoaded(object))
    return;
  KeepLoaded(GetObjectResource(object), longIdle);
  if (!m_pSoundModule)
    return;
  const SSoundHandle handle = m_pSoundModule->Play(object->GetSoundData(), group, 1.0f, -1.0f, 1.0f);
  if (out)
    *out = handle;
}

void CSoundLoader::PlayUISound(unsigned id, int group)
{
  if (id < unsigned(kUISoundCount))
    PlayObject(m_uiSounds[id], nullptr, group, false);
}

// Idle time runs from the start of the play, not from its end, so sounds that are started with a
// handle get the longer limit.
void CSoundLoader::StartUISound(int id, SSoundHandle* out) { PlayObject(GetUISound(id), out, 0, true); }

void CSoundLoader::PlaySoundObject(CSoundObject* object, SSoundHandle* out, int group)
{
  PlayObject(object, out, group, false);
}

void CSoundLoader::StopUISound(const SSoundHandle& handle)
{
  if (handle.playId != 0 && m_pSoundModule)
    m_pSoundModule->Stop(handle);
}

void CSoundLoader::PauseSoundGroup(int group)
{
  if (m_pSoundModule)
    m_pSoundModule->PauseGroup(group);
}

void CSoundLoader::ResumeSoundGroup(int group)
{
  if (m_pSoundModule)
    m_pSoundModule->ResumeGroup(group);
}

// Loads ahead of the first play. With unloadWhenIdle false the entry is pinned, and Update passes
// over it until UnloadUISound or the destructor releases it; a later call with true doesn't unpin
// it.
void CSoundLoader::LoadUISound(unsigned id, bool unloadWhenIdle)
{
  CSoundObject* object = id < unsigned(kUISoundCount) ? m_uiSounds[id] : nullptr;
  if (!object || !EnsureLoaded(object))
    return;
  CResourceBase* resource = GetObjectResource(object);
  KeepLoaded(resource, false);
  // KeepLoaded has just listed the resource, so FindLoaded can't return null here.
  if (!unloadWhenIdle)
    FindLoaded(resource)->pinned = true;
}

// Releases the sound at once, whatever its idle time or pinned flag.
void CSoundLoader::UnloadUISound(int id)
{
  CSoundObject* object = GetUISound(id);
  const CResourceBase* resource = GetObjectResource(object);
  for (auto it = m_loaded.begin(); resource && it != m_loaded.end(); ++it)
    if (it->resource == resource) {
      ReleaseLoaded(it->resource);
      m_loaded.erase(it);
      return;
    }
}

// A channel may have gone to another sound since. Comparing the playId shows whether it still
// carries this handle's play, so that PlayGameSoundNow doesn't change the volume of an unrelated
// sound.
bool CSoundLoader::IsCurrent(const SSoundHandle& handle) const
{
  const Ulmara::SSoundChannel* channel = m_pSoundModule ? m_pSoundModule->GetChannel(handle.channel) : nullptr;
  return !handle.invalid && channel && channel->handle.playId == handle.playId;
}

// The handle comes as a weak pointer because a held play may outlast its holder. A request without
// a sound, or whose holder is already gone, is dropped here.
void CSoundLoader::PlayGameSound(Ulmara::CSoundData* sound, std::weak_ptr<SSoundHandle> out)
{
  const std::shared_ptr<SSoundHandle> target = out.lock();
  if (!sound || !target)
    return;
  if (m_bGameSoundsHeld)
    m_held.push_back({sound, std::move(out), {}, SHeldRequest::Play, 0});
  else
    PlayGameSoundNow(sound, target.get(), 0);
}

// Held in the same queue as the plays, so Update carries both out in the order of the calls.
void CSoundLoader::StopGameSound(Ulmara::CSoundData* sound, const SSoundHandle& handle)
{
  if (m_bGameSoundsHeld)
    m_held.push_back({sound, {}, handle, SHeldRequest::Stop, 0});
  else
    StopGameSoundNow(sound, handle);
}

void CSoundLoader::PlayGameSoundNow(Ulmara::CSoundData* sound, SSoundHandle* out, int group)
{
  if (!m_pSoundModule)
    return;
  const auto same = [sound](const SPlayingSound& entry) { return entry.sound == sound; };
  // Counted before the new instance is added. Instances that have ended still count until Update
  // prunes them.
  const auto instances = std::count_if(m_playing.begin(), m_playing.end(), same);
  const float factor = std::clamp(1.0f - kInstanceVolumeStep * float(instances), kLowestInstanceVolume, 1.0f);
  // Earlier instances are lowered by the same factor of their own volume.
  for (const SPlayingSound& entry : m_playing)
    if (entry.sound == sound && IsCurrent(entry.handle))
      Zarn::SetSoundVolume(m_pSoundModule->GetChannel(entry.handle.channel)->engineHandle,
                           entry.handle.volumeLeft * factor, entry.handle.volumeRight * factor);
  const SSoundHandle handle = m_pSoundModule->Play(sound, group, factor, factor, 1.0f);
  if (out)
    *out = handle;
  m_playing.push_back({sound, handle});
}

void CSoundLoader::StopGameSoundNow(Ulmara::CSoundData* sound, const SSoundHandle& handle)
{
  const auto entry = std::find_if(m_playing.begin(), m_playing.end(),
                                  [sound](const SPlayingSound& playing) { return playing.sound == sound; });
  // One entry goes per call even if the handle has stopped playing, so the next play of this sound
  // counts one instance less.
  if (entry != m_playing.end())
    m_playing.erase(entry);
  if (handle.playId != 0 && m_pSoundModule && m_pSoundModule->IsPlaying(handle))
    m_pSoundModule->Stop(handle);
}

void CSoundLoader::StopGameSounds()
{
  if (m_pSoundModule)
    m_pSoundModule->StopUngroupedSounds();
  // Cleared together with the stop, so the next play of a sound starts at the full 1.0 again.
  m_playing.clear();
}

void CSoundLoader::Update(float dt)
{
  for (auto it = m_loaded.begin(); it != m_loaded.end(); ++it) {
    if (it->pinned)
      continue;
    it->idle += dt;
    // Strictly more than the limit: with steps of 0.5 seconds a sound with the short limit goes at
    // 5.5, not at 5.0. The erase invalidates the iterator, so the loop ends there; at most one
    // sound is unloaded per call, and the entries behind it don't age in that call.
    if (it->idle > (it->longIdle ? kLongIdleSeconds : kIdleSeconds)) {
      ReleaseLoaded(it->resource);
      m_loaded.erase(it);
      break;
    }
  }
  const auto ended = std::find_if(m_playing.begin(), m_playing.end(), [this](const SPlayingSound& entry) {
    return !m_pSoundModule || !m_pSoundModule->IsPlaying(entry.handle);
  });
  // One ended entry goes per call; when several end together, the rest follow in later updates.
  if (ended != m_playing.end())
    m_playing.erase(ended);
  // Only the queue waits while sounds are held; the ageing and pruning above go on.
  if (m_bGameSoundsHeld)
    return;
  // Taken out first: what a request sets off may queue anew.
  std::list<SHeldRequest> requests;
  requests.swap(m_held);
  for (const SHeldRequest& request : requests) {
    if (request.kind == SHeldRequest::Stop) {
      StopGameSoundNow(request.sound, request.handle);
      continue;
    }
    // A play whose holder went is left out: nothing could stop it.
    if (const std::shared_ptr<SSoundHandle> out = request.out.lock())
      PlayGameSoundNow(request.sound, out.get(), request.group);
  }
}

bool CSoundLoader::HasOpenDialogs() const
{
  const IDialogManager* dialogs = m_pGameData ? m_pGameData->GetDialogManager() : nullptr;
  return dialogs && dialogs->HasOpenDialogs();
}

// Closing LevelStart lifts the hold, and the next Update then carries out what was queued. The
// other cases wait until no dialog is open, so closing one dialog above another leaves group 0
// paused.
void CSoundLoader::OnDialogClosed(int dialog)
{
  if (dialog == EDialogID::TournamentRetry && !HasOpenDialogs())
    StopGameSounds();
  else if (dialog == EDialogID::LevelStart)
    m_bGameSoundsHeld = false;
  else if (IsAny(dialog, {EDialogID::Pause, EDialogID::TournamentMenu, EDialogID::Shop, EDialogID::TaskList}) && !HasOpenDialogs() &&
           m_bMusicPaused) {
    if (m_pSoundModule)
      m_pSoundModule->ResumeGroup(0);
    m_bMusicPaused = false;
  }
}

void CSoundLoader::OnEvent(const Ulmara::SEvent* event)
{
  const Ulmara::CEventArgs* args = event->args;
  // The kind is checked before the cast, since other events may carry other arguments. For those
  // the pointer stays null and the dialog cases are passed over.
  const auto* dialog = args && args->m_iKind == CDialogArg::kKind ? static_cast<const CDialogArg*>(args) : nullptr;
  const int screen = m_pGameData ? m_pGameData->m_iCurrentAppStateKind : 0;
  if (screen == GameScreen || screen == EnvUpgrades) {
    const auto id = EUserEventType(event->id);
    if (id == EUserEventType::DialogClosed && dialog)
      OnDialogClosed(dialog->m_iDialogId);
    // With m_bMusicPaused already set, a second dialog doesn't pause the group again.
    if (id == EUserEventType::ShowDialog && dialog && !m_bMusicPaused &&
        IsAny(dialog->m_iDialogId,
              {EDialogID::Pause, EDialogID::TournamentMenu, EDialogID::Shop, EDialogID::RecipeBook, EDialogID::TaskList})) {
      if (m_pSoundModule)
        m_pSoundModule->PauseGroup(0);
      m_bMusicPaused = true;
    }
    if (id == EUserEventType::ShowAppState && dialog && m_pGameData->HasAppState(dialog->m_iStateId))
      StopGameSounds();
    if (id == EUserEventType::RestartCompletedLevel || id == EUserEventType::RestartIncompletedLevel ||
        id == EUserEventType::ExitLevel)
      StopGameSounds();
  }
  // Runs on every screen, and after the stops above, so they can't cut off a sound that the same
  // event starts here.
  for (const SEventSound& pair : m_eventSounds)
    if (pair.event == event->id)
      PlayUISound(unsigned(pair.sound), 0);
}

} // namespace Ovenfly
