#pragma once

namespace RVS::Utils {

// Told on the game thread how a download started by Utils::DownloadFile ended.
class DownloadListenerI {
public:
  virtual ~DownloadListenerI() = default;
  virtual void OnFail(int id, int code) = 0;
  virtual void OnFinish(int id) = 0;
};

} // namespace RVS::Utils
