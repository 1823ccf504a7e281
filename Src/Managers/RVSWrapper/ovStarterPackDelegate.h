#pragma once
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Currency/ovRequest.h"

#include <string>

namespace Ovenfly {
class CCurrencyManager;
}

namespace Ovenfly::RVSWrapper::StarterPack {

// What the wallet server's "starter_pack" answer names.
struct SAnswer {
  int coins = -1;
  int gems = -1;
  int cupcakes = -1;
  int location = -1;
  bool unlockCupcakes = false;
  std::string offerId;
};

// The wallet listener that hands out bought starter packs; it hears the
// wallet manager from the wrapper's start until its clear. It keeps no state
// of its own: the packs still to ask for are counted in the local settings,
// so that a pack whose "get" gave up is asked for again after each login
// until the server answers.
class Delegate : public Currency::CurrencyDelegate, public Currency::RequestDelegate {
public:
  Delegate() = default;
  ~Delegate() override;
  Delegate(const Delegate&) = delete;
  Delegate& operator=(const Delegate&) = delete;

  // A store purchase finished; only a starter pack that did not fail counts.
  void OnPurchaseCompleted(int kind, bool failed);

  // Currency::CurrencyDelegate.
  void OnPurchaseFinished(int coins, int gems, int kind, int result) override;
  void OnLoginSucceeded() override;
  // Currency::RequestDelegate: the "get" was answered.
  void OnSuccess(Currency::Request* request) override;

  // The answer values as the manager keeps them.
  static SAnswer ReadAnswer(const CCurrencyManager& wallet);
  // Why the answer grants nothing; null when it grants.
  static const char* RefusalOf(const SAnswer& answer);
  // Packs bought whose "get" has not been answered yet.
  static int GetUnansweredCount();

private:
  void AskForPack();
};

} // namespace Ovenfly::RVSWrapper::StarterPack
