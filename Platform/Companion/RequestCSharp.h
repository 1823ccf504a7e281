#pragma once
#include <functional>
#include <string>

// The backend companion's HTTP request: a POST of the body, with its digest,
// to the address, run on a worker. Exactly one of the two handlers then runs
// on the game thread (RunHandlers): success with the answer's body and
// digest, or failure with a message and a status (HttpTransfer.h).
namespace Platform::Companion {

class RequestCSharp {
public:
  using OnFail = std::function<void(const std::string& message, int status)>;
  using OnSuccess = std::function<void(const std::string& body, const std::string& digest)>;

  void SetBody(std::string body) { m_body = std::move(body); }
  void SetDigest(std::string digest) { m_digest = std::move(digest); }
  void SetFailHandler(OnFail handler) { m_onFail = std::move(handler); }
  void SetSuccessHandler(OnSuccess handler) { m_onSuccess = std::move(handler); }
  void SetAddress(std::string address) { m_address = std::move(address); }

  // Started by UtilsCSharp::RunRequest.
  void Run() const;
  // Requests started whose handler has not run yet.
  static int InFlight();

private:
  std::string m_body;
  std::string m_digest;
  std::string m_address;
  OnFail m_onFail;
  OnSuccess m_onSuccess;
};

} // namespace Platform::Companion
