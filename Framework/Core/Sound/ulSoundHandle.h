#pragma once
#include <cstdint>

#include "Framework/Core/Application/ulEvents.h"

namespace Ulmara {

// A sound started on one of the sound module's channels; it stays meaningful
// only while the channel carries the same play id.
struct SSoundHandle {
  int32_t channel = 0; // 24 in a handle for which nothing started
  uint32_t playId = 0;
  float volumeLeft = 0.0f;
  float volumeRight = 0.0f; // negative: the left volume for both
  bool invalid = true;
};

// Event 8: a channel was freed.
class CSoundEventArgs : public CEventArgs {
public:
  enum EReason { Ended = 0, Stopped = 1 };

  CSoundEventArgs(const SSoundHandle& handle, int reason)
    : CEventArgs(int(EFrameworkEvent::AppSoundFinished)), m_handle(handle), m_iReason(reason)
  {
  }

  SSoundHandle m_handle;
  int32_t m_iReason;
};

} // namespace Ulmara
