#pragma once
#include <cstdint>
#include <string>

namespace RVS::Context {

// What the utilities tell the content-download context (a download's
// progress, on the game thread) and what requests carry of it.
class DLCI {
public:
  virtual ~DLCI() = default;
  virtual void OnDownloadProgress(int id, int64_t done, int64_t total) = 0;
  // The identifier of the last content list; empty before one.
  virtual std::string GetContentId() const = 0;
};

} // namespace RVS::Context
