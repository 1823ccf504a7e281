#pragma once
#include "Src/Currency/ovCloudHelper.h"
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Ovenfly::Currency {

// Uploads the save regions that changed since they were last stored.
class SaveRequest : public Request {
public:
  explicit SaveRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void OnSuccess() override { LogSucceeded(); }
  void OnFailure(int32_t status) override;
  void Retry() override;
  void OnResultArrived() override;
};

// A last save that also ends the session, while the queue runs on its own
// thread.
class LogoutRequest : public Request {
public:
  explicit LogoutRequest(ICurrencyManager* owner);

  void Send(const currency::RefOrString& token) override;
  void Cancel(int reason) override;
  void OnSuccess() override { LogSucceeded(); }
  void OnFailure(int32_t status) override;
  void Retry() override;
  void OnResultArrived() override;
};

// The detail lines a save logs of its chunks; none when they hold no bytes.
std::vector<std::string> DescribeChunks(const ChunkMap& chunks, int32_t saveId);

} // namespace Ovenfly::Currency
