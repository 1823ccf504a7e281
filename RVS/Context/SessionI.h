#pragma once
#include <string>

namespace RVS::Context {

class Blob;

// What the settings, blobs and utilities ask of the session.
class SessionI {
public:
  virtual ~SessionI() = default;
  virtual bool IsConnected() const = 0;
  virtual bool IsStopped() const = 0;
  // Opens the session again with the current identity; true when it did.
  virtual bool Reopen() = 0;
  // The blob's stored text goes with the next request.
  virtual void SetBlob(Blob& blob) = 0;
  // Player data the request sender sends and commits with a later request.
  virtual void QueuePlayerData(const std::string& key, const std::string& value) = 0;
};

} // namespace RVS::Context
