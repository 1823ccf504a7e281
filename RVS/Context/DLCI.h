#pragma once
#include <cstdint>

namespace RVS::Context {

// What the utilities tell the content-download context: a download's
// progress, on the game thread.
class DLCI {
public:
  virtual ~DLCI() = default;
  virtual void OnDownloadProgress(int id, int64_t done, int64_t total) = 0;
};

} // namespace RVS::Context
