#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovCurrencyDialogHooks.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Game/ovEventArgs.h"

namespace Ovenfly {

class CHUD;
struct SSpineElement;

// The offer to buy a locked restaurant of the map: its price in coins, gems
// or both, the experience level it needs, a time-limited location offer with
// lower prices for restaurants 3, 5 and 6, and the gift presentation of a
// restaurant a promo code gave away. The unlock button posts event 27, on
// which the map charges the price and opens the restaurant; the dialog
// reports the purchase, plays the feedback and leads to the restaurant's
// information.
class CUnlockLocDialog : public CBaseDialogNode, public Ulmara::IEventHandler, public IContentPackDialog,
                         public ILocationDialog {
public:
  static constexpr const char* kLayoutName = "RestaurantUnlock";
  // What the prices ask for; the layout tags its parts with one of these
  // ("UI_RestUnlockRequireState") or with a state of its own.
  enum EPriceState : int { PriceCoins = 1, PriceGems = 2, PriceCoinsAndGems = 4, PriceFree = 8 };
  enum ERequireState : int { ComingSoon = 16, Current = 32, Downloading = 64, DownloadingFailed = 128 };
  // Roles of the layout's objects ("UI_RestUnlockScreenPart").
  enum EPart : int {
    PartClose = 1,
    PartUnlock = 2,
    PartInfo = 4,
    PartCoins = 8,
    PartGems = 16,
    PartXPRequired = 32,
    PartFrameRed = 64,
    PartClock = 256,
    PartDownloadable = 512,
    PartProgress = 1024,
    PartGiftGlow = 0x2000,
    PartUnlockText = 4096,
    PartOfferItem = 0x4000,
    PartTimer = 0x8000,
    PartOldCoins = 0x10000,
    PartOldGems = 0x20000,
    PartFood = 0x40000,
    PartBanner = 0x800000,
    PartNewsLetter = 0x1000000,
    PartNewsLetterText = 0x2000000,
    PartGiftBox = 0x4000000,
    PartBalloons = 0x8000000,
  };
  static constexpr float kOfferCheckPeriod = 0.1f;

  explicit CUnlockLocDialog(CGameData* gameData);
  ~CUnlockLocDialog() override;

  // The restaurant the next showing is for; 0 or less for none.
  void SetLocation(int restaurant) override;
  int GetLocation() const override { return m_iLocation; }
  // After the purchase was reported: the button posts event 27 for the map,
  // then the feedback, the close and the restaurant's information.
  void UnlockCompleted();

  // Dialog base.
  bool BuildFromLayout() override;
  void OnShow() override;
  void Update(float dt) override;
  void Render() override;
  bool OnPointerUp(const Vector2& point) override;
  void OnClosed() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void ReleaseLayout() override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // The wallet's dialogs wait while it is one of the download states.
  int GetDownloadState() const override { return m_iPriceState; }

  // What tests read.
  int GetPriceState() const { return m_iPriceState; }
  bool IsOfferApplied() const { return m_bOffer; }
  bool IsExperienceMet() const { return m_bExperienceMet; }
  CButtonNode* GetUnlockButton() const { return m_pUnlock; }
  CButtonNode* GetInfoButton() const { return m_pInfo; }
  CButtonNode* GetCloseButton() const { return m_pClose; }
  CButtonNode* GetNewsLetterButton() const { return m_pNewsLetter; }
  const CDialogArg& GetUnlockArg() const { return m_unlockArg; }
  // Whether a Render now would draw the layout object, and the text an
  // element of it shows.
  bool WouldDraw(const IObject* object) const;
  std::string GetShownText(const IObject* object) const;

private:
  // One top-level object of the layout with its tags.
  struct SPart {
    CRenderDataArray* array; // in m_root
    IObject* object;
    int kind;
    int flag;
    int require;
    int place; // "PlaceNR", -1 for every restaurant
    bool shown = true;
    std::string format; // an experience text's own text
  };

  CHUD* Hud() const;
  int Access() const;
  bool IsGifted() const;
  bool PassesState(const SPart& part) const;
  bool MatchesPlace(const SPart& part) const;
  bool IsDrawn(const SPart& part) const;
  void BindObject(IObject* object);
  // The offer prices while the offer applies, else the normal ones.
  int CoinPrice() const { return m_bOffer ? m_iOfferCoins : m_iCoins; }
  int GemPrice() const { return m_bOffer ? m_iOfferGems : m_iGems; }
  void RefreshState();
  void UpdatePriceTexts();
  void UpdateOldPrices();
  // Decides the offer when it is not set and shows or hides its parts; a
  // change of the offer refreshes the prices and the button at once, so the
  // price shown is always the price charged.
  void CheckOffer(bool decideAgain);
  bool DecideOffer() const;
  void ShowOfferParts(bool show, bool force);
  void ShowNewsLetter();
  void SetPartText(SPart& part, const std::string& text);
  void ForEachPart(int flag, const std::function<void(SPart&)>& f);
  SSpineElement* Spine(int flag) const;
  void Send(int event, Ulmara::CEventArgs* args = nullptr);

  bool m_bExperienceMet = false;
  int m_iRequiredLevel = 0;
  int m_iCoins = 0;
  int m_iGems = 0;
  int m_iOfferCoins = 0;
  int m_iOfferGems = 0;
  int m_iPriceState = PriceFree;
  CButtonNode* m_pNewsLetter = nullptr; // the base owns the buttons
  CButtonNode* m_pUnlock = nullptr;
  CButtonNode* m_pClose = nullptr;
  CButtonNode* m_pInfo = nullptr;
  CDialogArg m_infoArg;
  CDialogArg m_unlockArg;
  CRenderDataArray m_root;
  std::vector<SPart> m_parts;
  float m_fOfferTick = 0.0f;
  int m_iLocation = 0;
  bool m_bOffer = false;
  bool m_bOfferPartsShown = false;
  bool m_bGiftBoxShown = false;
  bool m_bBalloonsShown = false;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
