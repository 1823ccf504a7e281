#pragma once
#include <memory>
#include <vector>

#include "Src/Dialogs/Kit/ovGroupedMenuDialog.h"

namespace Ovenfly {

class CDialogArg;

// Says that coins or gems are short, marks a running coins sale and offers
// the shop or a way back. Showing it is also an in-game trigger of the
// backend's offers.
class CEnterShopDialog : public CGroupedMenuDialog {
public:
  static constexpr const char* kLayoutName = "EnterShop";
  enum EMode : int { CoinsShort = 5, GemsShort = 6 };
  // What each element is drawn for.
  enum EGroup : int {
    Always = 0,
    NoButton = 1,
    EnterShopButton = 2,
    SaleIcon = 3,
    SaleSticker = 4,
    CoinsPicture = 5,
    GemsPicture = 6,
    CoinsText = 7,
    GemsText = 8
  };

  explicit CEnterShopDialog(CGameData* gameData);
  ~CEnterShopDialog() override;

  void OnShow() override;
  void OnClosed() override;
  void Clear() override;

  int GetMode() const { return m_iMode; }
  bool ShowsSale() const { return m_bSaleSticker; }
  CButtonNode* GetNoButton() const { return m_pNo; }
  CButtonNode* GetEnterShopButton() const { return m_pEnterShop; }

protected:
  void BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                    std::vector<SRenderElement>& elements) override;
  CButtonNode* ButtonOfGroup(int group) const override;
  bool ShowsGroup(int group) const override;
  void AfterBuild() override;

private:
  CButtonNode* m_pNo = nullptr;        // owned by the button list
  CButtonNode* m_pEnterShop = nullptr; // owned by the button list
  std::unique_ptr<CDialogArg> m_pShopArg;
  bool m_bSaleSticker = false;
  bool m_bSaleIcon = false;
  int m_iMode = CoinsShort;
};

} // namespace Ovenfly
