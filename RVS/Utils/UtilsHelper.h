#pragma once
#include "RVS/Utils/ListenerList.h"

#include <cstdint>

namespace RVS::Utils {

class Utils;

// The server clock and the connection state the client keeps. The online
// flag, the outage mark and the connectivity listeners change on the game
// thread only, through Utils::UpdateNetworkState.
class UtilsHelper {
public:
  // Reads the stored stamps; drops them when the clock went back behind the
  // local stamp and the server time is more than an hour off.
  explicit UtilsHelper(Utils& utils);
  virtual ~UtilsHelper() = default;

  // Milliseconds since 1970 on the server's clock; 0 before any stamp.
  uint64_t GetServerTime() const;
  // The server time when known and not local only, else the local Unix time,
  // in milliseconds.
  uint64_t GetTime(bool localOnly) const;
  // The server's time now; stored with the companion clock's reading.
  void SetServerStamp(uint64_t serverMs);
  // The manager's first start: the network state now and at every pause and
  // resume.
  void OnFirstStart();

  bool IsOnline() const { return m_online; }
  bool HasOutage() const { return m_outage; }
  ListenerList<bool>& GetConnectivityListeners() { return m_connectivityListeners; }

private:
  friend class Utils;
  uint64_t ClockOrLocalTime() const;

  Utils& m_utils;
  bool m_online = false;
  bool m_outage = false;
  ListenerList<bool> m_connectivityListeners;
  uint64_t m_serverStamp = 0;
  uint64_t m_localStamp = 0;
};

} // namespace RVS::Utils
