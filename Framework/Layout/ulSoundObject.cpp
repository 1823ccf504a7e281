/*
 * Plays a layout's sound through the sound module and answers questions about it. SetSoundVolume
 * turns volume and balance into two gains, Play passes them on with group and speed and keeps the
 * returned handle, and Stop and IsPlaying use that handle. Without loaded sound data or a sound
 * module, these calls do nothing or return false.
 */
#include "Framework/Layout/ulSoundObject.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Framework/Core/Sound/ulResourceSound.h"
#include "Framework/Core/Sound/ulSoundData.h"
#include "Framework/Core/Sound/ulSoundModule.h"
#include "ZarN/ZAudioController.h"

namespace Ulmara::Layout {

CSoundObject::CSoundObject(CAppContext* context)
  : CAssetObject(OBJECT_SOUND, context), m_pSoundVolume(AddOwnProperty("SoundVolume", PROP_FLOAT, 1.0f)),
    m_pChannelBalance(AddOwnProperty("ChannelBalance", PROP_FLOAT, 0.0f)),
    m_pSpeedScale(AddOwnProperty("SpeedScale", PROP_FLOAT, 1.0f)),
    m_pSoundGroupId(AddOwnProperty("SoundGroupId", PROP_INT, -1))
{
}

CSoundData* CSoundObject::GetSoundData() const
{
  auto* resource = dynamic_cast<CResourceSound*>(GetResource());
  return resource ? resource->GetData() : nullptr;
}

void CSoundObject::SetSoundGroupId(int group) { m_pSoundGroupId->SetValue(group); }

void CSoundObject::SetSoundVolume(float volume)
{
  m_pSoundVolume->SetValue(volume);
  const float v = m_pSoundVolume->GetValue(), b = m_pChannelBalance->GetValue();
  // The two shares add up to 1, so the larger, which is the divisor, is at least 0.5. With volume
  // 0.8 and balance 0.5 they are 0.25 and 0.75, giving gains of about 0.27 and 0.8; balance 0
  // gives 0.8 on both sides.
  const float left = 1.0f - (b + 1.0f) * 0.5f, right = (b + 1.0f) * 0.5f;
  // The louder side plays at the volume, the other in proportion.
  m_fLeftGain = v * (left >= right ? 1.0f : left / right);
  m_fRightGain = v * (left >= right ? right / left : 1.0f);
}

void CSoundObject::Play()
{
  CSoundData* data = GetSoundData();
  // An early return keeps the handle of the previous play.
  if (!data || !g_pSoundModule)
    return;
  m_handle = g_pSoundModule->Play(data, m_pSoundGroupId->GetValue(), m_fLeftGain, m_fRightGain,
                                  m_pSpeedScale->GetValue());
}

bool CSoundObject::Stop()
{
  // Once the sound's data is gone, this returns false without asking the module, even if the
  // handle is still valid.
  if (!GetSoundData() || m_handle.invalid || !g_pSoundModule)
    return false;
  return g_pSoundModule->Stop(m_handle);
}

bool CSoundObject::IsLooped() const
{
  const CSoundData* data = GetSoundData();
  return data && data->m_bLooped;
}

bool CSoundObject::IsPlaying() const
{
  if (!GetSoundData() || m_handle.invalid || !g_pSoundModule)
    return false;
  return g_pSoundModule->IsPlaying(m_handle);
}

float CSoundObject::GetLength() const
{
  const CSoundData* data = GetSoundData();
  if (!data || data->m_bStreamed || !data->m_pSound || data->m_pSound->sampleRate <= 0)
    return 0.0f;
  // Both counts become floats before dividing, or the fraction would be lost: 72000 samples at
  // 48000 per second give 1.5, not 1. The check above rules out a rate of zero.
  return float(data->m_pSound->sampleCount) / float(data->m_pSound->sampleRate);
}

void CSoundObject::EnsureSoundLoaded()
{
  CResourceBase* resource = GetResource();
  if (!resource || resource->IsLoaded())
    return;
  resource->BeginLoad();
  resource->EndLoad();
}

// "SoundGroupId" is not in this list; the constructor gives it -1.
CSoundObjectLoader::CSoundObjectLoader()
  : CRecordObjectLoader(OBJECT_SOUND, {{PROP_ASSET, "Asset"},
                                       {PROP_FLOAT, "SoundVolume"},
                                       {PROP_FLOAT, "ChannelBalance"},
                                       {PROP_FLOAT, "SpeedScale"}})
{
}

void CSoundObject::StopScript() { Stop(); }

void CSoundObject::RegisterLuaMethods(lua_State* L)
{
  using C = CSoundObject;
  static const SLuaMethodRow methods[] = {
      {"GetBaseObject", &LuaMethodCall<C, &IObject::GetBaseObject>},
      {"SetSoundGroupId", &LuaMethodCall<C, &C::SetSoundGroupId>},
      {"GetSoundGroupId", &LuaMethodCall<C, &C::GetSoundGroupId>},
      {"SetSoundVolume", &LuaMethodCall<C, &C::SetSoundVolume>},
      {"GetSoundVolume", &LuaMethodCall<C, &C::GetSoundVolume>},
      {"Play", &LuaMethodCall<C, &C::Play>},
      {"Stop", &LuaMethodCall<C, &C::StopScript>},
      {"IsLooped", &LuaMethodCall<C, &C::IsLooped>},
      {"IsPlaying", &LuaMethodCall<C, &C::IsPlaying>},
      {"GetLength", &LuaMethodCall<C, &C::GetLength>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara::Layout
