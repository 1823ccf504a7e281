#pragma once
#include "RVS/Object.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RVS::Context {

class Blob;
class Server;

// The client's configuration and the device's and player's identity, kept
// across runs in the companion's storage.
class Settings : public Object {
public:
  enum IdState : int32_t { kIdSet = 0, kIdEmpty = 1, kIdUnknown = 2 };

  Settings();
  ~Settings() override;

  // Fills what is still empty from storage and the companion, then stores
  // the ids and the nick name.
  void Load();
  // True only when a changed id re-opened the session.
  bool SetFacebookId(const std::string& id, bool reopen);
  void SetDeviceId(const std::string& id);
  // The mark, once set, stays.
  void SetSandbox(bool flag);
  // The storage write's result. A changed name after Load goes to the server
  // with the player data.
  bool SetNick(const std::string& name);
  int32_t GetFacebookIdState() const;
  void AddServer(std::unique_ptr<Server> server);
  // False, keeping the first, for a second blob of a name; a stored text is
  // loaded into a persistent blob.
  bool RegisterBlob(std::unique_ptr<Blob> blob);
  bool HasBlob(const Blob* blob) const;
  Blob* FindBlob(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<Blob>>& GetBlobs() const { return m_blobs; }

  int32_t requestTimeout = 60000;
  int32_t gameBuild = 0;
  int32_t batchLimit = 20;
  int32_t retryLimit = -1;
  std::string applicationKey;
  std::string facebookId;
  std::string deviceId;
  std::string deviceModel;
  std::string deviceOs;
  std::string deviceLanguage;
  std::string deviceRegion;
  std::string gameLanguage;
  std::string gameVersion;
  std::string protocolVersion = "1.0";
  std::string token;
  std::string nickName;
  int32_t platform = 4;
  bool sandbox = false;
  bool loaded = false;
  std::vector<std::unique_ptr<Server>> servers;

private:
  void StoreValue(const std::string& key, const std::string& value) const;
  std::string ReadValue(const std::string& key) const;

  std::map<std::string, std::unique_ptr<Blob>> m_blobs;
};

} // namespace RVS::Context
