#pragma once
#include <cstdint>
#include <string>

namespace currency {
class Client;
}

namespace Ovenfly::Currency {
class GetRequest;
class Request;
class RequestQueue;
} // namespace Ovenfly::Currency

namespace Ovenfly {

class ICurrencyAccount;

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

  // The account side the account requests change; null for an owner that
  // keeps no account (a test's queue).
  virtual ICurrencyAccount* GetAccount() = 0;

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

  // What the server-state request reads and tells the manager.
  virtual bool IsActiveMode() const = 0;
  // The stamp of the newest server data applied, kept in the record.
  virtual uint64_t GetDataStamp() const = 0;
  virtual void SetDataStamp(uint64_t stamp) = 0;
  virtual void StoreStamp() = 0;
  virtual void SetFirstCheckDone(bool done) = 0;
  virtual void NotifyGetAnswer(Currency::GetRequest* data) = 0;
  // The record's pending wallet amounts and the server's gifts.
  virtual int32_t GetPendingCoins() const = 0;
  virtual int32_t GetPendingGems() const = 0;
  virtual void AddPendingCurrency(int32_t coins, int32_t gems) = 0;
  virtual void SubtractPendingCurrency(int32_t coins, int32_t gems, bool clamp) = 0;
  virtual void AddAdjustments(int32_t coins, int32_t gems) = 0;
  virtual void ApplyAdjustments() = 0;
  // What the game is told once the answer is applied: 1 after a plain
  // answer, 2 after a reload.
  virtual int32_t GetPendingNotification() const = 0;
  virtual void SetPendingNotification(int32_t notification) = 0;
  virtual void SetRefreshAfterNextScreen(bool refresh) = 0;
  virtual void SetOffersRefreshDue(bool due) = 0;
  virtual void SetPendingLevelDelta(int32_t delta) = 0;
  // The offers manager's refresh, when the game has one.
  virtual void RefreshOffers() = 0;
};

} // namespace Ovenfly
