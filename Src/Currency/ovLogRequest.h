/*
 * Declares a request around a single text: the constructor takes it, and Serialize gives back that
 * same text unchanged as the form to store.
 */
#pragma once
#include "Src/Currency/ovRequest.h"

#include <cstdint>
#include <string>

namespace Ovenfly::Currency {

// Uploads the collected game log; kept across restarts.
class LogRequest : public Request {
public:
  LogRequest(ICurrencyManager* owner, std::string text);

  void Send(const currency::RefOrString& token) override;
  void Cancel(int reason) override;
  void OnSuccess() override { LogSucceeded(); }
  void OnFailure(int32_t status) override;
  // Serialize supplies what has to be kept for this.
  bool IsRestorable() const override { return true; }
  void Retry() override;
  std::string Serialize() const override { return m_sText; }

  std::string m_sText;
};

} // namespace Ovenfly::Currency
