#pragma once
#include "Framework/Core/Sound/ulSoundHandle.h"
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulIObjectLoader.h"

namespace Ulmara {
class CSoundData;
}

namespace Ulmara::Layout {

// A sound a layout carries, with its volume, stereo balance, speed and sound
// group, played through the sound module. Not drawn. The object remembers
// its last play only.
class CSoundObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CSoundObject, "Ulmara::Layout::CSoundObject");

public:
  explicit CSoundObject(CAppContext* context);

  IObject* Clone() const override { return CloneAs<CSoundObject>(); }

  void SetSoundGroupId(int group);
  int GetSoundGroupId() const { return m_pSoundGroupId->GetValue(); }
  // Stores the volume and works the gains out from it and "ChannelBalance";
  // until then both gains are 1.
  void SetSoundVolume(float volume);
  float GetSoundVolume() const { return m_pSoundVolume->GetValue(); }
  // A play still running is not stopped; only the new one is remembered.
  void Play();
  // Stops the last play while its channel still holds it; false when there
  // was nothing to stop.
  bool Stop();
  bool IsLooped() const;
  bool IsPlaying() const;
  // Seconds of a sound loaded whole; 0 for a stream.
  float GetLength() const;
  // Loads the sound on this thread when it is not loaded.
  void EnsureSoundLoaded();

  // Null while the resource is not a loaded sound.
  CSoundData* GetSoundData() const;
  float GetLeftGain() const { return m_fLeftGain; }
  float GetRightGain() const { return m_fRightGain; }
  const SSoundHandle& GetHandle() const { return m_handle; }

  CGenericProperty<float>* m_pSoundVolume;
  CGenericProperty<float>* m_pChannelBalance;
  CGenericProperty<float>* m_pSpeedScale;
  CGenericProperty<int>* m_pSoundGroupId;

private:
  // Scripts get no answer from Stop.
  void StopScript();

  float m_fLeftGain = 1.0f;
  float m_fRightGain = 1.0f;
  SSoundHandle m_handle;
};

class CSoundObjectLoader : public CRecordObjectLoader<CSoundObject> {
public:
  CSoundObjectLoader();
};

} // namespace Ulmara::Layout
