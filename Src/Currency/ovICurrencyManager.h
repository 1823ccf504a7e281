#pragma once
#include <cstdint>
#include <string>

namespace currency {
class Client;
}

namespace Ovenfly::Currency {
class Request;
class RequestQueue;
} // namespace Ovenfly::Currency

namespace Ovenfly {

// What the wallet requests and their queue use of the currency manager.
class ICurrencyManager {
public:
  // The manager decides when requests go out and what their answers mean.
  class RequestQueueDelegate {
  public:
    virtual ~RequestQueueDelegate() = default;
    virtual void OnSendDue() = 0;
    virtual void OnAnswersReady() = 0;
    virtual void OnRequestCancelled(Currency::Request* request, int reason) = 0;
  };

  virtual ~ICurrencyManager() = default;

  virtual currency::Client& GetClient() = 0;
  // Empty while there is no session.
  virtual const std::string& GetSessionToken() const = 0;
  virtual Currency::RequestQueue& GetRequestQueue() = 0;
  virtual void RefreshServerState(bool reload) = 0;

  // What the command and create requests tell the manager; nothing by
  // default, for managers that never see those answers.
  virtual void DropSession() {}
  // A value of a command's "extra" answer, replacing an earlier one.
  virtual void SetExtra(const std::string& /*command*/, const std::string& /*key*/, const std::string& /*value*/) {}
  // The token of a new player: kept and written into the save record; a
  // token that is not empty starts the account's migration.
  virtual void OnPlayerCreated(const std::string& /*token*/) {}

  // The client's result table and connection, as the queue reads them: the
  // status of an id is 0 while the table has no entry for it.
  virtual int32_t GetResultStatus(const std::string& requestId) = 0;
  virtual void EraseResult(const std::string& requestId) = 0;
  virtual void PollConnection() = 0;
};

} // namespace Ovenfly
