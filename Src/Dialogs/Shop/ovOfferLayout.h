#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Dialogs/Shop/ovInAppLayout.h"

namespace Ovenfly {
class IWalletDialogHost;
namespace RVSWrapper {
struct SOffer;
}
} // namespace Ovenfly

namespace Ovenfly::Shop {

class COfferTimer;
class CShopDialog;

// The shop's tile of one backend offer: sells the offer's store product,
// counts down to its end and takes its texts and visibilities from the
// offer. An expired tile hides itself and asks the shop to close the gap.
class COfferLayout : public CInAppLayout, public Ulmara::IEventHandler, public Currency::CurrencyDelegate {
public:
  using Relayout = std::function<void()>;

  // The user object may be null: the scene object is then what shows.
  COfferLayout(CGameData* gameData, Ulmara::Layout::IObject* scene, Ulmara::Layout::IObject* userObject,
               CShopDialog* shop, Relayout relayout);
  ~COfferLayout() override;

  void Build() override;
  void RequestResources() override;
  void ReleaseResources() override;
  void Update(float dt) override;
  void Buy() override;
  void RefreshPrice() override;
  // Builds the buy button again where its placement dummy now stands.
  virtual void PlaceButton();
  virtual void SetVisible(bool visible);

  void OnEvent(const Ulmara::SEvent* event) override;
  void OnPurchaseFinished(int coins, int gems, int kind, int result) override;

  // The offer is looked up by its backend id at each use, since the backend
  // frees removed offers; null clears it.
  void SetOffer(const RVSWrapper::SOffer* offer);
  RVSWrapper::SOffer* GetOffer() const;
  bool HasOffer() const { return m_bHasOffer; }
  int32_t GetOfferId() const { return m_iOfferId; }
  void SetEndTime(uint64_t endTime);
  uint64_t GetEndTime() const { return m_uEndTime; }
  // The tile hears purchases from this wallet from now on.
  void MoveWalletListener(IWalletDialogHost& to);
  void SetPosition(float x, float y);
  // Only a shown tile expires: it hides, ends its offer and has the shop
  // lay the tiles out again.
  void Expire();

  // The user object, else the scene object.
  Ulmara::Layout::IObject* GetVisibleObject() const;
  bool IsShown() const;
  // Half the width of the "Background" sprite; 0 without one.
  float GetBackgroundHalfWidth() const;
  COfferTimer* GetTimer() const { return m_pTimer.get(); }
  Ulmara::Vector2 GetPosition() const { return m_position; }

protected:
  // Binds one object by "UI_BuyDialogScreenPart".
  virtual void BindOfferPart(Ulmara::Layout::IObject* object);
  IWalletDialogHost* Wallet() const;

  CShopDialog* m_pShop; // not owned; owns the tile
  int32_t m_iOfferId = -1;
  bool m_bHasOffer = false;
  std::unique_ptr<COfferTimer> m_pTimer;
  uint64_t m_uEndTime = 0;
  Ulmara::Layout::IObject* m_pBackground = nullptr;
  Ulmara::Layout::IObject* m_pUserObject; // not owned
  std::vector<Ulmara::Layout::IObject*> m_spines;
  std::vector<Ulmara::Layout::IObject*> m_effects;
  Relayout m_relayout;
  Ulmara::Vector2 m_position{0.0f, 0.0f};

private:
  void Subscribe();
  void Unsubscribe();
  bool m_bSubscribed = false;
  IWalletDialogHost* m_pListenedWallet = nullptr; // not owned
};

} // namespace Ovenfly::Shop
