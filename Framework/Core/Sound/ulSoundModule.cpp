/*
 * Plays sounds on a fixed set of channels and sends an event when one is freed. Play takes a free
 * channel, starts the engine on it and returns a handle of channel index and play id, which later
 * calls compare with the channel to see whether it still carries that sound. Stopping a sound and
 * finding it ended in Update both lead to ReleaseChannel, which destroys a stream's decoder, sends
 * the event and frees the channel. The playlist is stepped from Update too, but uses the engine's
 * music and takes no channel.
 */
#include "Framework/Core/Sound/ulSoundModule.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Sound/ulAudioTicker.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "ZarN/oggdec/ZOggStream.h"

namespace Ulmara {

namespace {

// The engine asks for stream samples here, under its own locks, on whatever
// thread runs the audio update; it touches only its channel's decoder.
int FillStreamBuffer(short* buffer, int count, void* user)
{
  auto* source = static_cast<SSoundChannel::SStreamSource*>(user);
  return source->decoder ? source->decoder->ReadLooped(buffer, count, source->loop) : 0;
}

bool InstanceIsPlaying(const Zarn::SSoundHandle& handle)
{
  // The audio update also runs on the ticker's thread, so the validity test and the read of the
  // flags share one lock; otherwise the instance could change between them.
  Platform::System::CriticalSectionLock lock(Zarn::g_AudioController.instanceLock);
  return handle.IsValid() && handle.instance->flags == 0;
}

// Still there, but paused or suspended.
bool InstanceIsHeld(const Zarn::SSoundHandle& handle)
{
  Platform::System::CriticalSectionLock lock(Zarn::g_AudioController.instanceLock);
  return handle.IsValid() && handle.instance->flags != 0;
}

} // namespace

CSoundModule::CSoundModule() : IModule("SoundModule", ModuleId::Sound, 1) {}

CSoundModule::~CSoundModule() { Shutdown(); }

bool CSoundModule::Init()
{
  if (!IModule::Init())
    return false;
  m_iChannelCount = kChannelCount;
  m_channels = std::make_unique<SSoundChannel[]>(size_t(kChannelCount));
  m_pTicker = new CAudioTicker();
  m_pTicker->Start();
  return true;
}

bool CSoundModule::Shutdown()
{
  if (!m_bInitialised)
    return false;
  // The ticker's thread ends first, so it no longer asks for stream samples while the channels are
  // taken down below.
  StopTicker();
  delete m_pTicker;
  m_pTicker = nullptr;
  // Channels are not released, but a stream still playing reads through its
  // channel, which goes now.
  for (int i = 0; i < m_iChannelCount; ++i)
    if (m_channels[i].stream.decoder)
      m_channels[i].engineHandle.Stop();
  m_channels.reset();
  m_iChannelCount = 0;
  return IModule::Shutdown();
}

void CSoundModule::StopTicker()
{
  if (m_pTicker)
    m_pTicker->StopAndWait();
}

const SSoundChannel* CSoundModule::GetChannel(int channel) const
{
  return channel >= 0 && channel < m_iChannelCount ? &m_channels[channel] : nullptr;
}

SSoundHandle CSoundModule::Play(CSoundData* sound, int group, float volumeLeft, float volumeRight, float speed)
{
  int index = 0;
  // Takes the lowest free index: with 0 and 1 busy and 2 free, the sound goes to channel 2. Before
  // Init the count is 0, so the search ends at once and the invalid handle is returned.
  while (index < m_iChannelCount && m_channels[index].sound)
    ++index;
  // A streamed sound whose file did not decode plays nothing.
  if (!sound || index == m_iChannelCount || (sound->m_bStreamed && !sound->m_pStream)) {
    SSoundHandle none;
    none.channel = kChannelCount;
    return none;
  }
  SSoundChannel& channel = m_channels[index];
  // The play id tells successive sounds on one channel apart. If channel 2 played id 7 and is
  // reused with id 8, the old handle {2, 7} no longer matches and cannot stop the new sound.
  channel.handle = SSoundHandle{index, m_uPlayCounter, volumeLeft, volumeRight, false};
  channel.sound = sound;
  channel.group = group;
  if (sound->m_bStreamed) {
    // The decoder and loop flag are set before PlayStream, since the engine may call
    // FillStreamBuffer from another thread as soon as the stream is started.
    channel.stream.decoder = sound->m_pStream->CreateDecoder();
    channel.stream.loop = sound->m_bLooped;
    Zarn::PlayStream(channel.engineHandle, sound->m_pStream->GetSampleRate(), FillStreamBuffer, &channel.stream, 0,
                     volumeLeft, volumeRight, speed);
    // The data keeps the handle so that its destructor can find and stop this channel.
    sound->m_handles.push_back(channel.handle);
  } else {
    Zarn::PlaySound(channel.engineHandle, sound->m_pSound, volumeLeft, volumeRight, speed);
  }
  ++m_uPlayCounter;
  return channel.handle;
}

bool CSoundModule::IsCurrent(const SSoundHandle& handle) const
{
  const SSoundChannel* channel = GetChannel(handle.channel);
  // A freed channel keeps its last handle until it is reused, so the handle of an ended sound is
  // still current and IsInactive answers true for it. The channel number 24 of a failed Play is
  // out of range and gives false.
  return !handle.invalid && channel && channel->handle.playId == handle.playId;
}

bool CSoundModule::IsPlaying(const SSoundHandle& handle) const
{
  return IsCurrent(handle) && InstanceIsPlaying(m_channels[handle.channel].engineHandle);
}

bool CSoundModule::IsInactive(const SSoundHandle& handle) const
{
  return IsCurrent(handle) && !InstanceIsPlaying(m_channels[handle.channel].engineHandle);
}

void CSoundModule::StopChannel(int index)
{
  SSoundChannel& channel = m_channels[index];
  // The handle is removed first, because ReleaseChannel clears both the decoder and the sound
  // pointer needed here.
  if (channel.stream.decoder)
    channel.sound->RemoveHandle(channel.handle);
  channel.engineHandle.Stop();
  ReleaseChannel(index, CSoundEventArgs::Stopped);
}

bool CSoundModule::Stop(const SSoundHandle& handle)
{
  // A channel already freed has reported its sound; it is not reported twice.
  if (!IsCurrent(handle) || !m_channels[handle.channel].sound)
    return false;
  StopChannel(handle.channel);
  return true;
}

void CSoundModule::StopChannelForRelease(int index)
{
  const SSoundChannel* channel = GetChannel(index);
  if (!channel || !channel->sound)
    return;
  m_channels[index].engineHandle.Stop();
  ReleaseChannel(index, CSoundEventArgs::Stopped);
}

void CSoundModule::StopUngroupedSounds()
{
  // Group 0 stands for no group here; a freed channel has group -1.
  for (int i = 0; i < m_iChannelCount; ++i)
    if (m_channels[i].group == 0 && !m_channels[i].handle.invalid && m_channels[i].sound)
      StopChannel(i);
}

void CSoundModule::SetGroupPaused(int group, bool paused)
{
  // Held over the whole loop, so an instance found valid is still there when it is paused or
  // resumed.
  Platform::System::CriticalSectionLock lock(Zarn::g_AudioController.instanceLock);
  for (int i = 0; i < m_iChannelCount; ++i) {
    const SSoundChannel& channel = m_channels[i];
    if (channel.group != group || channel.handle.invalid || !channel.engineHandle.IsValid())
      continue;
    channel.engineHandle.instance->pausedByRequest = paused;
    if (paused)
      Zarn::PauseSoundInstance(channel.engineHandle.instance);
    else
      Zarn::ResumeSoundInstance(channel.engineHandle.instance);
  }
}

void CSoundModule::PauseGroup(int group) { SetGroupPaused(group, true); }

void CSoundModule::ResumeGroup(int group) { SetGroupPaused(group, false); }

void CSoundModule::ReleaseChannel(int index, int reason)
{
  if (!GetChannel(index))
    return;
  SSoundChannel& channel = m_channels[index];
  if (channel.stream.decoder) {
    // The decoder goes back to the stream that made it, so the sound data must still exist. The
    // callers here have already stopped the engine's instance or found it gone, so it no longer
    // reads from this decoder.
    channel.sound->m_pStream->DestroyDecoder(channel.stream.decoder);
    channel.stream.decoder = nullptr;
  }
  // Handlers still see the sound on the channel.
  CSoundEventArgs args(channel.handle, reason);
  if (m_pDispatcher)
    m_pDispatcher->Send(int(EFrameworkEvent::AppSoundFinished), &args);
  // Cleared only after the event, so a handler that calls Play cannot be given this channel while
  // it is being released.
  channel.sound = nullptr;
  channel.group = -1;
}

void CSoundModule::Update()
{
  for (int i = 0; i < m_iChannelCount; ++i) {
    SSoundChannel& channel = m_channels[i];
    // A paused or suspended sound keeps a valid engine handle, so its channel stays taken.
    if (!channel.sound || channel.engineHandle.IsValid())
      continue;
    if (channel.stream.decoder)
      channel.sound->RemoveHandle(channel.handle);
    ReleaseChannel(i, CSoundEventArgs::Ended);
  }
  StepPlaylist();
}

bool CSoundModule::IsMusicPlaying() const { return InstanceIsPlaying(Zarn::GetMusicHandle()); }

bool CSoundModule::IsMusicInactive() const { return !IsMusicPlaying(); }

void CSoundModule::SetPlaylist(std::vector<std::string> names, bool loop)
{
  m_playlist = std::move(names);
  m_bPlaylistLoop = loop;
  // The new list waits for StartPlaylist; music already playing goes on.
  m_iPlaylistPosition = -1;
}

void CSoundModule::StartPlaylist()
{
  if (m_playlist.empty())
    return;
  m_iPlaylistPosition = 0;
  PlayPlaylistEntry();
}

void CSoundModule::StopPlaylist()
{
  // Without the reset, the next Update would find the music ended and start the following entry.
  m_iPlaylistPosition = -1;
  Zarn::StopMusic();
}

void CSoundModule::StepPlaylist()
{
  if (m_playlist.empty() || m_iPlaylistPosition < 0)
    return;
  // Paused or suspended music is waited for like playing music: only music
  // that has ended moves the list on. (Waiting for any inactive music too
  // would never move it.)
  if (IsMusicPlaying() || InstanceIsHeld(Zarn::GetMusicHandle()))
    return;
  // With three entries, the step after position 2 gives 3, which becomes 0 when looping and -1,
  // stopped, otherwise.
  if (++m_iPlaylistPosition >= static_cast<int32_t>(m_playlist.size()))
    m_iPlaylistPosition = m_bPlaylistLoop ? 0 : -1;
  if (m_iPlaylistPosition >= 0)
    PlayPlaylistEntry();
}

void CSoundModule::PlayPlaylistEntry()
{
  // A missing or undecodable file (logged by the engine) stops the list
  // rather than being tried again every frame.
  if (!Zarn::PlayMusic(m_playlist[size_t(m_iPlaylistPosition)].c_str(), false))
    m_iPlaylistPosition = -1;
}

} // namespace Ulmara
