/*
 * Runs the shop tile of one backend offer from the binding of its scene to its expiry. SetOffer
 * comes before Build, which applies the offer's texts and visibilities while it binds the objects;
 * the end time may also come later. Prices are refreshed by a dispatcher event, and purchases are
 * heard from one wallet at a time; the destructor leaves both. Expiry starts in Update, when the
 * timer runs out, or after a purchase that leaves the offer unavailable, and both go through
 * Expire.
 */
#include "Src/Dialogs/Shop/ovOfferLayout.h"

#include <mutex>

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Shop/ovOfferMetaData.h"
#include "Src/Dialogs/Shop/ovOfferTimer.h"
#include "Src/Dialogs/Shop/ovShopDialog.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

constexpr int32_t kOfferEnded = 2;

// Build makes a timer only for a scene with this animation; timer texts alone do not bring one.
bool HasTimerAnimation(IObject* scene)
{
  for (IObject* object : ChildrenOf(scene))
    if (Is(GetPropertyUIBuyDialogScreenPart(object), "Timer_Anim") && object->GetTypeID() == L::OBJECT_SPINEANIM)
      return true;
  return false;
}

} // namespace

COfferLayout::COfferLayout(CGameData* gameData, IObject* scene, IObject* userObject, CShopDialog* shop,
                           Relayout relayout)
  : CInAppLayout(gameData, scene, OfferPack), m_pShop(shop), m_pUserObject(userObject),
    m_relayout(std::move(relayout))
{
  Subscribe();
  if (m_pShop) {
    m_pListenedWallet = &m_pShop->GetWalletHost();
    m_pListenedWallet->AddListener(this);
  }
}

COfferLayout::~COfferLayout()
{
  Unsubscribe();
  if (m_pListenedWallet)
    m_pListenedWallet->RemoveListener(this);
}

void COfferLayout::Subscribe()
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr;
  if (!dispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  dispatcher->AddHandler(this, int(EUserEventType::RefreshPrices));
  m_bSubscribed = true;
}

void COfferLayout::Unsubscribe()
{
  Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr;
  // The flag limits the removal to a handler that was really added; Subscribe adds none when there
  // is no dispatcher.
  if (!m_bSubscribed || !dispatcher)
    return;
  std::lock_guard<Platform::System::CriticalSection> lock(Ulmara::GetDispatcherLock());
  dispatcher->RemoveHandler(this);
  m_bSubscribed = false;
}

// m_pListenedWallet must name the wallet that holds this listener, because the destructor removes
// it there; that wallet must therefore outlive the tile or be replaced before it goes. Buy sells
// through the same wallet.
void COfferLayout::MoveWalletListener(IWalletDialogHost& to)
{
  if (m_pListenedWallet)
    m_pListenedWallet->RemoveListener(this);
  m_pListenedWallet = &to;
  to.AddListener(this);
}

void COfferLayout::OnEvent(const Ulmara::SEvent* event)
{
  if (event && event->id == int(EUserEventType::RefreshPrices))
    RefreshPrice();
}

void COfferLayout::OnPurchaseFinished(int, int, int, int)
{
  // The arguments are not used: the offer's own availability tells whether the tile ends. An offer
  // that the backend no longer lists does not expire the tile here.
  const RVSWrapper::SOffer* offer = GetOffer();
  if (offer && !offer->IsAvailable(false))
    Expire();
}

void COfferLayout::SetOffer(const RVSWrapper::SOffer* offer)
{
  m_bHasOffer = offer != nullptr;
  m_iOfferId = offer ? offer->serverId : -1;
}

RVSWrapper::SOffer* COfferLayout::GetOffer() const
{
  // m_bHasOffer decides whether an offer is set, not the id. The result is null without a backend
  // or once the offer is no longer listed.
  const RVSWrapper::RVSManager* backend = m_bHasOffer ? RVSWrapper::GetGameBackend() : nullptr;
  if (!backend)
    return nullptr;
  for (const auto& offer : backend->GetOffers())
    if (offer->serverId == m_iOfferId)
      return offer.get();
  return nullptr;
}

IWalletDialogHost* COfferLayout::Wallet() const { return m_pListenedWallet; }

void COfferLayout::RequestResources()
{
  // The flag pairs each request with one release, however often either method is called.
  if (m_bResourcesRequested || !m_pScene)
    return;
  m_bResourcesRequested = true;
  RequestObjectResource(m_pScene);
}

void COfferLayout::ReleaseResources()
{
  if (!m_bResourcesRequested)
    return;
  m_bResourcesRequested = false;
  ReleaseObjectResource(m_pScene, false, false);
}

void COfferLayout::BindOfferPart(IObject* object)
{
  const char* part = GetPropertyUIBuyDialogScreenPart(object);
  const int kind = object->GetTypeID();
  if (Is(part, "Background") && kind == L::OBJECT_SPRITE2D) {
    m_pBackground = object;
  } else if (Is(part, "Timer") && m_pTimer) {
    if (kind == L::OBJECT_TEXT)
      m_pTimer->SetLongText(object);
    else if (kind == L::OBJECT_SPRITE2D)
      m_pTimer->SetBackground(object);
  } else if (Is(part, "TimerSeconds") && kind == L::OBJECT_TEXT) {
    if (m_pTimer)
      m_pTimer->SetShortText(object);
  } else if (Is(part, "Timer_Anim") && kind == L::OBJECT_SPINEANIM) {
    // Build makes the timer whenever the scene holds such an object, so there is no null check
    // here.
    m_pTimer->SetAnimation(object);
  } else if (Is(part, "Button_Buy") && m_pBuyButton) {
    // A second buy button stays a picture.
  } else if (BindPackPart(part, object)) {
  } else if (kind == L::OBJECT_SPINEANIM) {
    // Only animations that no part above has claimed get here, so the timer's own one is not
    // looped with them.
    m_spines.push_back(object);
  } else if (kind == L::OBJECT_EFFECT) {
    m_effects.push_back(object);
  }
}

void COfferLayout::Build()
{
  if (HasTimerAnimation(m_pScene)) {
    // Made before the objects are bound, since BindOfferPart hands the timer its texts and its
    // animation.
    m_pTimer = std::make_unique<COfferTimer>(m_pShop);
    m_pTimer->SetEndTime(m_uEndTime);
  }
  const RVSWrapper::SOffer* offer = GetOffer();
  for (IObject* object : ChildrenOf(m_pScene)) {
    BindOfferPart(object);
    ApplyOfferMetaData(object, offer);
  }
  PlaceBuyButton();
  for (IObject* spine : m_spines)
    StartLooping(spine);
  for (IObject* effect : m_effects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      emitter->Restart();
  RefreshPrice();
  // An offer with neither an in-game timer nor a server end time has nothing to count down to.
  // Without an offer the timer is not hidden here.
  if (m_pTimer && offer && !offer->descriptor.InGameTimer.present && offer->serverEndTime == 0)
    m_pTimer->Hide();
}

void COfferLayout::RefreshPrice() { SetOfferPriceText(m_pPriceText, GetOffer()); }

void COfferLayout::Buy()
{
  if (IWalletDialogHost* wallet = Wallet())
    BuyOfferProduct(*wallet, GetOffer());
}

void COfferLayout::Update(float dt)
{
  // The timer is asked before and after its step, so Expire is called in the update in which it
  // runs out and not in later ones. The relayout this triggers must not delete the tile, as the
  // animations below are still updated.
  if (m_pTimer && !m_pTimer->HasExpired()) {
    m_pTimer->Update(dt);
    if (m_pTimer->HasExpired())
      Expire();
  }
  for (IObject* spine : m_spines)
    if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
      animation->Update(dt);
  for (IObject* effect : m_effects)
    if (Ulmara::MagicParticles::CEmitter* emitter = EmitterOf(effect))
      emitter->Update(dt);
}

IObject* COfferLayout::GetVisibleObject() const { return m_pUserObject ? m_pUserObject : m_pScene; }

bool COfferLayout::IsShown() const
{
  const IObject* object = GetVisibleObject();
  return object && object->IsVisible();
}

float COfferLayout::GetBackgroundHalfWidth() const { return m_pBackground ? m_pBackground->GetSize().x / 2 : 0.0f; }

void COfferLayout::Expire()
{
  // Hiding the tile below makes a repeated call end here, so the offer is not ended twice and no
  // second relayout is asked for. The tile is hidden before m_relayout runs, so the shop already
  // finds it hidden.
  if (!IsShown())
    return;
  if (m_pTimer)
    m_pTimer->Hide();
  SetVisible(false);
  if (RVSWrapper::SOffer* offer = GetOffer())
    offer->serverState = kOfferEnded;
  if (m_relayout)
    m_relayout();
}

void COfferLayout::SetVisible(bool visible)
{
  if (IObject* object = GetVisibleObject())
    object->SetVisible(visible);
  if (m_pBuyButton)
    m_pBuyButton->SetVisible(visible);
}

void COfferLayout::SetPosition(float x, float y)
{
  m_position = {x, y};
  if (!m_pScene)
    return;
  m_pScene->SetPosition(m_position);
  // The transform has to be current before PlaceButton works from the dummy's new place.
  m_pScene->UpdateTransform();
  PlaceButton();
}

void COfferLayout::PlaceButton()
{
  if (!m_pBuyButton)
    return;
  // The old zones go first, else the tile could still be pressed at its former place.
  m_pBuyButton->ClearHitQuads();
  m_pBuyButton->m_pSelectionZone = nullptr;
  PlaceBuyButton();
}

void COfferLayout::SetEndTime(uint64_t endTime)
{
  // Kept for Build as well, which makes the timer later and gives it this value.
  m_uEndTime = endTime;
  if (m_pTimer)
    m_pTimer->SetEndTime(endTime);
}

} // namespace Ovenfly::Shop
