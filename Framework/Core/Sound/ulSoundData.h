#pragma once
#include <vector>

#include "Framework/Core/Sound/ulSoundHandle.h"

namespace Zarn {
struct CSound;
class COggStream;
} // namespace Zarn

namespace Ulmara {

// The loaded data of a sound resource: a whole decoded sound, or an Ogg
// stream from which each playing channel decodes on its own.
class CSoundData {
public:
  // Streamed: "name.ogg" (a missing file is fatal; one that does not decode
  // leaves the stream null). Whole: "name.ogg", else "name.wav".
  CSoundData(const char* name, bool looped, bool streamed);
  // Stops what plays it: a stream's channels are freed at once (event 8,
  // reason 1); the channels of a whole sound are freed by the next update.
  ~CSoundData();
  CSoundData(const CSoundData&) = delete;
  CSoundData& operator=(const CSoundData&) = delete;

  // Forgets the first handle of that channel and play id.
  void RemoveHandle(const SSoundHandle& handle);
  // Stops every channel that plays this stream.
  void StopAll();

  Zarn::CSound* m_pSound = nullptr;
  Zarn::COggStream* m_pStream = nullptr;
  bool m_bLooped;
  bool m_bStreamed;
  // The channels playing a streamed sound.
  std::vector<SSoundHandle> m_handles;
};

} // namespace Ulmara
