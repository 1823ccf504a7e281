/*
 * Holds either a whole sound or a stream, and for a stream the handles of the channels playing it.
 * The sound module adds a handle in Play and removes it when the channel stops or ends.
 */
#include "Framework/Core/Sound/ulSoundData.h"

#include "Framework/Core/Sound/ulSoundModule.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/oggdec/ZOggStream.h"

#include <algorithm>
#include <string>

namespace Ulmara {

CSoundData::CSoundData(const char* name, bool looped, bool streamed) : m_bLooped(looped), m_bStreamed(streamed)
{
  if (streamed)
    m_pStream = Zarn::COggStream::Open((std::string(name) + ".ogg").c_str());
  else
    m_pSound = Zarn::LoadSound(name, looped);
}

CSoundData::~CSoundData()
{
  if (m_pStream) {
    // The channels must go before the stream, because freeing a channel destroys its decoder
    // through m_pStream.
    StopAll();
    m_pStream->Free();
  }
  if (m_pSound)
    Zarn::FreeSound(m_pSound);
}

void CSoundData::RemoveHandle(const SSoundHandle& handle)
{
  auto it = std::find_if(m_handles.begin(), m_handles.end(), [&handle](const SSoundHandle& h) {
    return h.channel == handle.channel && h.playId == handle.playId;
  });
  if (it != m_handles.end())
    m_handles.erase(it);
}

void CSoundData::StopAll()
{
  // StopChannelForRelease does not call RemoveHandle; StopChannel does, and would erase from the
  // vector this loop walks.
  for (const SSoundHandle& handle : m_handles)
    if (!handle.invalid && g_pSoundModule)
      g_pSoundModule->StopChannelForRelease(handle.channel);
  m_handles.clear();
}

} // namespace Ulmara
