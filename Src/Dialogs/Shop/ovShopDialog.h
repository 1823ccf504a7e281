#pragma once
#include <memory>
#include <vector>

#include "Src/Currency/ovCurrencyDelegate.h"
#include "Src/Dialogs/Shop/ovShopScroll.h"
#include "Src/Dialogs/Kit/ovBaseDialogNode.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Managers/RVSWrapper/ovRVSDelegate.h"
#include "ZarN/ZMath.h"

namespace Ovenfly {
class CButton;
}

namespace Ovenfly::Shop {

class CInAppLayout;
class COfferLayout;

// The framed area behind the packs of one currency.
struct SCurrencyFrame {
  enum ECorner { TopLeft, TopRight, BottomLeft, BottomRight, kCornerCount };
  std::vector<Ulmara::Layout::IObject*> labels;
  Ulmara::Layout::IObject* corners[kCornerCount] = {};
  Ulmara::Layout::IObject* leftSide = nullptr;
  Ulmara::Layout::IObject* rightSide = nullptr;
  Ulmara::Layout::IObject* label = nullptr;
  // The top-left corner's right and lower edges, the top-right corner's
  // right and upper edges, the bottom-left corner's left and lower edges.
  Ulmara::Vector2 topLeftEdge{0.0f, 0.0f};
  Ulmara::Vector2 topRightEdge{0.0f, 0.0f};
  Ulmara::Vector2 bottomLeftEdge{0.0f, 0.0f};
};

// The shop (dialog 86): the store's coin and gem packs as tiles in two
// framed areas, and left of them a tile for each backend offer, carried by
// one horizontal kinetic scroll. While it is open the display's
// add-currency and task buttons rest and the view matrix is the shop's.
class CShopDialog : public CBaseDialogNode, public CWalletHostHolder, public Currency::CurrencyDelegate {
public:
  static constexpr const char* kLayoutName = "Shop";
  enum EFrame { GemFrame = 0, CoinFrame = 1, kFrameCount = 3 };

  // One layout object drawn with the scroll's offset; the dialog's own node
  // leaves it out.
  struct SScrollableObject {
    Ulmara::Layout::IObject* object = nullptr; // not owned
    bool attached = false;
  };

  // Hears the backend's offer removals and changes while the shop is open.
  class RVSDelegate : public RVSWrapper::RVSDelegate {
  public:
    explicit RVSDelegate(CShopDialog* shop) : m_pShop(shop) {}
    void OnOfferRemoved(RVSWrapper::SOffer* offer) override;
    void OnOfferUpdated(RVSWrapper::SOffer* offer) override;

  private:
    CShopDialog* m_pShop; // owns the listener
  };

  explicit CShopDialog(CGameData* gameData);
  ~CShopDialog() override;

  void OnOpen() override;
  void RequestLayoutResources(bool first) override;
  bool BuildFromLayout() override;
  bool OnPointerDown(const Vector2& point) override;
  bool OnPointerMove(const Vector2& point) override;
  bool OnPointerUp(const Vector2& point) override;
  void Update(float dt) override;
  void Render() override;
  void SetOffset(const Vector2& offset) override;
  void Clear() override;
  void ReleaseLayout() override;

  void SetObjectVisible(Ulmara::Layout::IObject* object, bool visible);
  void UpdateScrollLimits();
  // Shown offer tiles from the coin packs leftwards; hidden ones take no
  // room.
  void LayoutOfferTiles();
  void OnOfferRemoved(const RVSWrapper::SOffer& offer);
  void OnOfferUpdated(const RVSWrapper::SOffer& offer);

  const std::vector<std::unique_ptr<CInAppLayout>>& GetPackTiles() const { return m_packTiles; }
  const SCurrencyFrame& GetFrame(int index) const { return m_frames[index]; }
  SShopScroll* GetScroll() const { return m_pScroll.get(); }
  CButton* GetCloseButton() const { return m_pClose; }
  const std::vector<std::unique_ptr<SScrollableObject>>& GetScrollables() const { return m_scrollables; }
  // Null until the shop is built with its scroll.
  CLayout2DNode* GetScrolledNode() const { return m_pScrolledNode.get(); }
  // In display order, from the coin packs leftwards.
  std::vector<COfferLayout*> GetOfferTiles() const;

protected:
  void OnWalletHostChanging(IWalletDialogHost& from, IWalletDialogHost& to) override;

private:
  void BuildFromRoot(Ulmara::Layout::IObject* root);
  void BindRootObject(Ulmara::Layout::IObject* object);
  void SetCorner(SCurrencyFrame& frame, Ulmara::Layout::IObject* sprite);
  void SetFrameVisible(SCurrencyFrame& frame, bool visible);
  // The scrollable objects move from the dialog's node to the scrolled one.
  void AttachScrollables();
  void PlaceCloseButton();
  void SaveHUDState();
  void RestoreHUDState();
  // Pointer positions as the unscrolled tiles see them.
  Vector2 Unscrolled(const Vector2& point) const;
  // The first tile button that takes the input, pack tiles first.
  CButtonNode* TileTaking(CButtonNode* (CInAppLayout::*input)(const Vector2&), const Vector2& point);
  float OfferSpacing() const;
  void CreateOfferTiles();
  void SortOfferTiles();
  // Releases the tile's resources and deletes it with its scene object.
  void DeleteOfferTile(size_t index);
  void StopListening();

  // An offer tile with the scene object it is built over (declared first
  // so that it goes last).
  struct SOfferTile {
    std::unique_ptr<Ulmara::Layout::IObject> scene;
    std::unique_ptr<COfferLayout> tile;
    Ulmara::CResourceBase* layout = nullptr; // the tile layout's resource
    bool containersRequested = false;
  };

  std::vector<Ulmara::Layout::IObject*> m_requested;
  CButton* m_pClose = nullptr; // owned by the button list
  std::vector<Ulmara::Layout::IObject*> m_backgrounds;
  std::vector<std::unique_ptr<CInAppLayout>> m_packTiles;
  std::vector<SOfferTile> m_offerTiles;
  std::unique_ptr<RVSDelegate> m_pOfferListener;
  Ulmara::Layout::IObject* m_pOfferSpacing = nullptr;
  SCurrencyFrame m_frames[kFrameCount];
  std::vector<std::unique_ptr<SScrollableObject>> m_scrollables;
  std::unique_ptr<SShopScroll> m_pScroll;
  // Draws the scrollable objects at the scroll's offset.
  std::unique_ptr<CLayout2DNode> m_pScrolledNode;
  Zarn::M4 m_savedView;
  bool m_bViewSaved = false;
  bool m_bHUDSaved = false;
  int m_iSavedAddCoins = 1;
  int m_iSavedAddGems = 1;
  int m_iSavedTask = 1;
  bool m_bListening = false;
};

} // namespace Ovenfly::Shop
