#pragma once
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"

namespace Ovenfly {

class CGameData;
class IOfferHooks;

// Decides when and which offer pop-up opens: on entering a restaurant map,
// after a wallet login and after an offer is removed. One for the run.
class COfferPopupDelegate : public RVSWrapper::RVSDelegate, public Currency::CurrencyDelegate {
public:
  static COfferPopupDelegate* GetInstance();

  // Joins the game data's wallet and backend listener lists, once each.
  void Attach(CGameData* gameData);
  // anyTime is false when entering a restaurant map.
  void TryShowOfferPopup(bool anyTime);
  // Once per run, when the backend holds every active offer, the store
  // lists its products.
  void RequestListingOnce();

  void OnOfferRemoved(RVSWrapper::SOffer* offer) override;
  void OnLoginSucceeded() override;
  void OnLogoutSucceeded() override;
  void OnPurchaseFinished(int coins, int gems, int kind, int result) override;

  // A pop-up was shown since the last reset; while set only the entrance
  // pass shows pop-ups.
  bool IsShown() const { return m_bShown; }
  void SetShown(bool shown) { m_bShown = shown; }
  // A new run: nothing shown, the listing still to ask for.
  void Reset();

private:
  COfferPopupDelegate() = default;
  ~COfferPopupDelegate() = default;
  // leaving: an offer on its way out, never shown.
  void TryShow(bool anyTime, const RVSWrapper::SOffer* leaving);
  void ShowPopupFor(const RVSWrapper::SOffer& offer);

  bool m_bShown = false;
  bool m_bListingRequested = false;
};

COfferPopupDelegate* GetOfferPopupDelegate();
void RequestStoreListingWhenOffersReady();
// What the dialog manager asks of the pop-up delegate, one for the run.
IOfferHooks* OfferPopupHooks();

} // namespace Ovenfly
