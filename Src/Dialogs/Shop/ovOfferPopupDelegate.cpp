/*
 * Chooses an offer pop-up to open and keeps the wallet and backend listeners that lead to that
 * choice. The entrance hook, a login and an offer's removal end in TryShow, which looks through
 * the backend's offers in several passes and hands its choice to ShowPopupFor. That drops the
 * other offer pop-ups still waiting on a timer and asks the chosen dialog to open. The dialog sets
 * the shown flag here once it is built, and while the flag is set only the entrance pass goes on.
 * Attach must have run before backend or wallet events arrive.
 */
#include "Src/Dialogs/Shop/ovOfferPopupDelegate.h"

#include <string>

#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovDialogManager.h"
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLocalSettings.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {

namespace {

using RVSWrapper::SOffer;

CDialogManager* OfferPopupDelegateDialogs() { return g_pGameData ? dynamic_cast<CDialogManager*>(g_pGameData->GetDialogManager()) : nullptr; }

// Finds the dialog through the offer's pop-up name. Null covers a missing manager, an empty name,
// an unknown name and a dialog of another class, so callers need one test.
COfferPopupDialog* PopupOf(const SOffer& offer)
{
  CDialogManager* dialogs = OfferPopupDelegateDialogs();
  const std::string& name = offer.descriptor.PopupDialog.Name;
  return dialogs && !name.empty() ? dynamic_cast<COfferPopupDialog*>(dialogs->FindDialogByName(name.c_str()))
                                  : nullptr;
}

// -1 when the text starts without a digit.
int ReadStoredPriority()
{
  const std::string text = ReadLastOfferPopupPriority();
  if (text.empty() || text[0] < '0' || text[0] > '9')
    return -1;
  int value = 0;
  // Digits are added only while the value is below 100000000, so at most nine are read and the
  // result stays within 999999999, which fits an int. "12abc" gives 12.
  for (size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return value;
}

} // namespace

COfferPopupDelegate* COfferPopupDelegate::GetInstance()
{
  static COfferPopupDelegate instance;
  return &instance;
}

COfferPopupDelegate* GetOfferPopupDelegate() { return COfferPopupDelegate::GetInstance(); }

void RequestStoreListingWhenOffersReady() { COfferPopupDelegate::GetInstance()->RequestListingOnce(); }

IOfferHooks* OfferPopupHooks()
{
  // The hooks hold no state of their own and forward to the one delegate, so a static instance
  // serves the whole run.
  class CHooks final : public IOfferHooks {
  public:
    void OnDialogsBuilt(CGameData* gameData) override { COfferPopupDelegate::GetInstance()->Attach(gameData); }
    void Update() override { RequestStoreListingWhenOffersReady(); }
    void RunPopupFlow() override { COfferPopupDelegate::GetInstance()->TryShowOfferPopup(false); }
  };
  static CHooks hooks;
  return &hooks;
}

void COfferPopupDelegate::Reset()
{
  m_bShown = false;
  m_bListingRequested = false;
}

void COfferPopupDelegate::Attach(CGameData* gameData)
{
  if (CCurrencyManager* wallet = gameData ? gameData->GetCurrencyManager() : nullptr) {
    // Removing before adding keeps a single entry when Attach runs again for new game data; a
    // second entry would deliver each event twice.
    wallet->RemoveDelegate(this);
    wallet->AddDelegate(this);
  }
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend()) {
    backend->RemoveDelegate(this);
    backend->AddDelegate(this);
  }
}

void COfferPopupDelegate::TryShowOfferPopup(bool anyTime) { TryShow(anyTime, nullptr); }

void COfferPopupDelegate::TryShow(bool anyTime, const SOffer* leaving)
{
  // After a pop-up was shown, logins and removals open no more until the flag is cleared. The
  // entrance pass goes on regardless.
  if (m_bShown && anyTime)
    return;
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  if (!backend)
    return;
  const RVSWrapper::COfferStates* states = backend->GetOfferStates();
  // The game's wrapper's clock: the one the offers themselves run on.
  const int today = RVSWrapper::GetDayNumber(backend->GetServerTime());
  // Without a state store nothing counts as shown, so offers are judged by their descriptors and
  // availability alone.
  const auto shown = [&](const SOffer& offer) { return states && states->GetShown(offer); };
  const auto shownToday = [&](const SOffer& offer) {
    return offer.descriptor.PopupDialog.ShowOnceEveryDay && states && states->GetDayOfYearWasShown(offer) == today;
  };
  // The best pass wants offers not shown yet; the rotation, away from the
  // entrance, takes shown ones too.
  const auto eligible = [&](const SOffer& offer, bool rotation) {
    // At the entrance an offer must both ask for it and be unshown, so there the rotation finds
    // nothing that the best pass did not. The leaving offer is matched by address, as it is still
    // in the list.
    const RVSWrapper::SOfferPopupDialogInfo& popup = offer.descriptor.PopupDialog;
    const bool entranceOk = anyTime || (popup.ShowOnceOnEntranceToMainMenu && !shown(offer));
    return popup.valid && &offer != leaving && entranceOk && (rotation || !shown(offer)) && !shownToday(offer) &&
           offer.IsAvailable(false);
  };

  for (const auto& offer : backend->GetOffers()) {
    const RVSWrapper::SOfferPopupDialogInfo& popup = offer->descriptor.PopupDialog;
    if (!popup.OneTimePriorityBoost || (states && states->GetPriorityBoostUsed(*offer)) || offer.get() == leaving)
      continue;
    if (!anyTime && (!popup.ShowOnceOnEntranceToMainMenu || shown(*offer)))
      continue;
    if (!shownToday(*offer) && offer->IsAvailable(false)) {
      ShowPopupFor(*offer);
      break;
    }
  }

  const SSaveData* record = g_pGameData ? g_pGameData->GetSaveData() : nullptr;
  const SOffer* lootbox = backend->FindLootboxOffer();
  // A due loot box introduction goes before the best pass and the rotation. Waiting offer pop-ups
  // are taken off the timers first, otherwise one of them could still open after it.
  if (record && record->lootBoxIntroDue && lootbox && lootbox != leaving && lootbox->IsAvailable(false)) {
    if (CDialogManager* dialogs = OfferPopupDelegateDialogs())
      for (auto* node = dialogs->GetAllDialogs().head; node; node = node->next)
        if (dynamic_cast<COfferPopupDialog*>(node->payload))
          g_pGameData->RemoveTimedDialog(node->payload->m_iKind);
    ShowLootboxPopup(g_pGameData, true);
    return;
  }

  const SOffer* best = nullptr;
  // The smallest Priority number wins, and the strict comparison lets the earlier offer in the
  // list keep a tie.
  for (const auto& offer : backend->GetOffers())
    if (eligible(*offer, false) &&
        (!best || offer->descriptor.PopupDialog.Priority < best->descriptor.PopupDialog.Priority))
      best = offer.get();
  if (best) {
    if (g_pGameData && OfferPopupDelegateDialogs())
      ShowPopupFor(*best);
    return;
  }

  // The rotation takes the next higher priority than the last one stored, and starts over at the
  // lowest when there is none. With priorities 1, 3 and 5 and a stored 3 it picks 5; with a stored
  // 5 it picks 1. A stored -1 lets it begin at the lowest priority from 0 up.
  const int last = ReadStoredPriority();
  const SOffer* next = nullptr;
  const SOffer* lowest = nullptr;
  for (const auto& offer : backend->GetOffers()) {
    const RVSWrapper::SOfferPopupDialogInfo& popup = offer->descriptor.PopupDialog;
    if (!eligible(*offer, true) || (popup.ShowOncePerSession && offer->shownThisSession))
      continue;
    if (popup.Priority > last && (!next || popup.Priority < next->descriptor.PopupDialog.Priority))
      next = offer.get();
    if (!lowest || popup.Priority < lowest->descriptor.PopupDialog.Priority)
      lowest = offer.get();
  }
  if (const SOffer* chosen = next ? next : lowest)
    ShowPopupFor(*chosen);
}

void COfferPopupDelegate::ShowPopupFor(const SOffer& offer)
{
  COfferPopupDialog* popup = PopupOf(offer);
  // A pop-up that already waits on its timer is left alone, so asking again does not restart its
  // delay.
  if (!popup || !g_pGameData || g_pGameData->HasTimedDialog(popup->m_iKind))
    return;
  // Offers may share a dialog, so the pointers are compared and the chosen pop-up's own timer is
  // not removed.
  if (const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    for (const auto& other : backend->GetOffers())
      if (COfferPopupDialog* otherPopup = PopupOf(*other); otherPopup && otherPopup != popup)
        g_pGameData->RemoveTimedDialog(otherPopup->m_iKind);
  popup->RequestOpen();
}

void COfferPopupDelegate::OnOfferRemoved(SOffer* offer)
{
  if (offer) {
    const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
    // Forgetting the shown mark lets the same offer count as new if it comes back.
    if (RVSWrapper::COfferStates* states = backend ? backend->GetOfferStates() : nullptr)
      states->SetShown(*offer, false);
    if (COfferPopupDialog* popup = PopupOf(*offer); popup && g_pGameData)
      g_pGameData->RemoveTimedDialog(popup->m_iKind);
  }
  // The leaving offer is still listed until the removal ends.
  TryShow(true, offer);
}

void COfferPopupDelegate::OnLoginSucceeded() { TryShowOfferPopup(true); }

void COfferPopupDelegate::OnLogoutSucceeded()
{
  CDialogManager* dialogs = OfferPopupDelegateDialogs();
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  // While an offer pop-up is still open the flag stays set, so a logout does not let a second one
  // follow it.
  if (dialogs && backend)
    for (const auto& offer : backend->GetOffers())
      if (COfferPopupDialog* popup = PopupOf(*offer); popup && dialogs->IsDialogOpen(popup->m_iKind))
        return;
  m_bShown = false;
}

void COfferPopupDelegate::OnPurchaseFinished(int, int, int, int)
{
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  const RVSWrapper::COfferStates* states = backend ? backend->GetOfferStates() : nullptr;
  CDialogManager* dialogs = OfferPopupDelegateDialogs();
  // States being set implies a backend, which is why the loop below uses it without another test.
  if (!states || !states->GetInAppPurchased() || !dialogs)
    return;
  for (const auto& offer : backend->GetOffers())
    if (COfferPopupDialog* popup = PopupOf(*offer); popup && dialogs->IsDialogOpen(popup->m_iKind))
      popup->Close(false);
}

void COfferPopupDelegate::RequestListingOnce()
{
  const RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend();
  if (m_bListingRequested || !backend || !backend->HasAllActiveOffers())
    return;
  // Set before the request, so later updates return early whatever comes of the listing.
  m_bListingRequested = true;
  Shop::GetShopStore().RequestListing();
}

} // namespace Ovenfly
