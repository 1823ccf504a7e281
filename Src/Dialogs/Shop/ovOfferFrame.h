#pragma once
#include <string>
#include <vector>

#include "Framework/Core/ulList.h"
#include "Src/Dialogs/Kit/ovRenderDataArray.h"

namespace Ovenfly {

class CBaseDialogNode;
class CButtonNode;

// "2500" becomes "2,500" and "1000000" becomes "1,000,000"; longer texts get
// no further separators.
std::string GroupThousands(const std::string& digits);

// One pack frame of the special-offers dialog: a currency pack with its
// amounts, its extra amounts, a sale circle, an old price and a buy button.
// Its layout's objects are sorted into a main list and groups that are drawn
// by the pack type and the sale state.
class COfferFrame {
public:
  enum EPackType : int { Coins = 0, Gems = 1, CoinsAndGems = 2 };
  enum ESaleState : int { YouGetFree = 0, Save = 1, MostPopular = 2, BestValue = 3, NoSale = 4 };
  // The texts a frame writes, by the id its layout objects get.
  enum ETextId : int { Label = 0, Percent = 3, CoinsText = 6, GemsText = 7, ExtraCoins = 8, ExtraGems = 9,
                       Price = 10, OldPrice = 11 };

  COfferFrame() = default;
  ~COfferFrame();
  COfferFrame(const COfferFrame&) = delete;
  COfferFrame& operator=(const COfferFrame&) = delete;

  // Sorts the nested layout's objects; the buy button joins the dialog's
  // buttons and sends no event of its own.
  void Build(CBaseDialogNode& dialog, IObject* object, const Vector2& offset, const Vector2& scale);
  // Drawn only while in use; language is the save record's.
  void Render(int language);
  void SetOffset(const Vector2& delta);
  void Clear();
  void SetContent(int type, int packNumber, int coins, int gems);
  // The phrases are the dictionary's "EXTRA_COINS" and "EXTRA_GEMS".
  void SetExtra(bool extra, int extraCoins, int extraGems, const std::string& coinsPhrase = {},
                const std::string& gemsPhrase = {});
  void SetPriceText(const std::string& text);
  void SetOldPriceText(const std::string& text);
  void SetSaleState(int state, int percent);
  void SetInUse(bool inUse);
  void SetOldPriceShown(bool shown) { m_bShowsOldPrice = shown; }
  void SetBuyButtonShown(bool shown);

  bool IsInUse() const { return m_bInUse; }
  bool ShowsExtra() const { return m_bShowsExtra; }
  bool ShowsOldPrice() const { return m_bShowsOldPrice; }
  int GetType() const { return m_iType; }
  int GetPackNumber() const { return m_iPackNumber; }
  int GetCoins() const { return m_iCoins; }
  int GetGems() const { return m_iGems; }
  int GetExtraCoins() const { return m_iExtraCoins; }
  int GetExtraGems() const { return m_iExtraGems; }
  int GetSaleState() const { return m_iSaleState; }
  int GetSalePercent() const { return m_iSalePercent; }
  CButtonNode* GetBuyButton() const { return m_pBuy; }
  // The text of the first element with that id; empty without one.
  std::string GetText(int textId) const;
  // The layout objects a Render now would draw, by name.
  std::vector<std::string> DrawnNames(int language);

private:
  void Sort(CBaseDialogNode& dialog, IObject* object, std::vector<SRenderElement>& elements);
  void WriteText(int textId, const std::string& text);
  // Sets each element's visibility for the current content.
  void MarkDrawn(int language);

  bool m_bInUse = true;
  bool m_bShowsExtra = false;
  bool m_bShowsOldPrice = false;
  int m_iType = Gems;
  int m_iPackNumber = 1;
  int m_iCoins = 0;
  int m_iGems = 0;
  int m_iExtraCoins = 0;
  int m_iExtraGems = 0;
  int m_iSaleState = NoSale;
  int m_iSalePercent = 0;
  // Where Build was asked to place the frame: its objects' world transforms
  // add the nested layouts' places.
  Vector2 m_base{0.0f, 0.0f};
  Vector2 m_baseScale{1.0f, 1.0f};
  CButtonNode* m_pBuy = nullptr; // owned by the dialog's button list
  Ulmara::CList<CRenderDataArray*> m_arrays; // owned
};

} // namespace Ovenfly
