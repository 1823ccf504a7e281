/*
 * Loads a sound in two steps, so that new data replaces the old only in Commit. Load builds the
 * data from the path and the looped and streamed flags and keeps it as pending; Commit deletes the
 * current data and moves the pending one into its place. Release deletes both.
 */
#include "Framework/Core/Sound/ulResourceSound.h"

#include "Framework/Core/Sound/ulSoundData.h"
#include "ZarN/ZAudioController.h"

namespace Ulmara {

CResourceSound::Loader::Loader() : CResourceLoader("Sound", "Sounds\\", "") {}

CResourceBase* CResourceSound::Loader::Create(const CString&, const CString& fileName, const CResourceParams& params)
{
  // The cast is unchecked: params must really be this class's Params, as CreateFromXml passes.
  auto* resource = new CResourceSound(ComposePath(fileName, params), m_pManager, static_cast<const Params&>(params));
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceSound::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                     const tinyxml2::XMLElement* element, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  params.looped = IsTrue(element, "Looped");
  params.streamed = IsTrue(element, "Streamed");
  return Create(name, fileName, params);
}

CResourceSound::CResourceSound(const std::string& path, CResourceManager* manager, const Params& params)
  : CResourceBase(path, manager), m_params(params)
{
}

CResourceSound::~CResourceSound() { Unload(); }

void CResourceSound::Load()
{
  auto* data = new CSoundData(m_sPath.c_str(), m_params.looped, m_params.streamed);
  delete m_pPending;
  m_pPending = data;
}

void CResourceSound::Commit()
{
  if (!m_pPending)
    return;
  // Deleting the old data stops the channels still playing its stream, so a reload cuts that sound
  // off.
  delete m_pData;
  m_pData = m_pPending;
  m_pPending = nullptr;
}

void CResourceSound::Release()
{
  delete m_pData;
  m_pData = nullptr;
  delete m_pPending;
  m_pPending = nullptr;
}

uint64_t CResourceSound::GetMemorySize() const
{
  // The rate test also guards the division below.
  if (!m_pData || m_pData->m_bStreamed || !m_pData->m_pSound || m_pData->m_pSound->sampleRate <= 0)
    return 0;
  const Zarn::CSound& sound = *m_pData->m_pSound;
  const float duration = float(sound.sampleCount) / float(sound.sampleRate);
  // 44100 samples at a rate of 22050 last 2 seconds, giving 2 * 22050 * 2 = 88200 bytes.
  return uint64_t(float(2 * sound.sampleRate) * duration);
}

} // namespace Ulmara
