#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"
#include "Src/Game/ovEventArgs.h"

namespace Ulmara::MagicParticles {
class CEmitter;
}

namespace Ovenfly {

struct SLocation;

// What the restaurant offer dialog reads of the backend's restaurant offer.
class IRestaurantOffer {
public:
  virtual ~IRestaurantOffer() = default;
  // The restaurant on sale; 0 or less for none.
  virtual int GetOfferedRestaurant() const = 0;
  // The offer's end in game-time seconds.
  virtual int64_t GetEndSeconds() const = 0;
  // A restaurant-offer slot is still open.
  virtual bool IsOfferOpen() const = 0;
};

// Sells the unlocking of a restaurant at its reduced coin and gem price
// while the backend's restaurant offer runs; once the offer ends it shows
// its ended look.
class CSpecialOfferLocationDialog : public CGroupedMenuDialog, public Ulmara::IEventHandler {
public:
  static constexpr const char* kLayoutName = "SpecialOfferLocation";
  // Element groups: drawn while running, once ended, always.
  enum EGroup : int { Running = 1, Ended = 2, Always = 4 };
  // Element tags.
  enum ETag : int { TimerText = 1, TimerEffect = 2, EndedText = 4, CloseButton = 8, UnlockButton = 16,
                    OldCoins = 32, OldGems = 64, NewCoins = 128, NewGems = 256 };

  explicit CSpecialOfferLocationDialog(CGameData* gameData);
  ~CSpecialOfferLocationDialog() override;

  // The offer read, unless a test put its own in (null returns to the game
  // data's server and offers managers).
  void SetRestaurantOffer(IRestaurantOffer* offer) { m_pOffer = offer; }

  void OnShow() override;
  void Update(float dt) override;
  bool OnPointerUp(const Vector2& point) override;
  void Clear() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  int GetRestaurant() const { return m_iRestaurant; }
  bool IsEnded() const { return m_bEnded; }
  CButtonNode* GetUnlockButton() const { return m_pUnlock; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  const CDialogArg& GetUnlockArg() const { return m_unlockArg; }
  // The text of the first element with that tag.
  std::string GetTaggedText(int tag) const;
  // Whether an element of that group and "UI_ID" is drawn now.
  bool Draws(int group, int restaurant) const;

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  void BeforeBuild() override;
  void AfterBuild() override;

private:
  const IRestaurantOffer& Offer() const;
  // The requirement record of the restaurant on sale; null when the game
  // has none for it.
  const SLocation* Prices() const;
  void ShowRunning();
  void ShowEnded();
  void RefreshUnlockButton();
  void ApplyGroups();
  void SetTaggedText(int tag, const std::string& text);
  void Send(int event, Ulmara::CEventArgs* args = nullptr);

  std::unique_ptr<IRestaurantOffer> m_pGameOffer;
  IRestaurantOffer* m_pOffer = nullptr; // not owned
  CButtonNode* m_pClose = nullptr;      // owned by the button list
  CButtonNode* m_pUnlock = nullptr;     // owned by the button list
  CDialogArg m_unlockArg;
  Ulmara::MagicParticles::CEmitter* m_pTimerEffect = nullptr; // owned by the elements
  int m_iRestaurant = 0;
  bool m_bEnded = false;
};

} // namespace Ovenfly
