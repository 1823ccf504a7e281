#pragma once
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {
class CButton;
class CButtonNode;
class CGameData;
class CWalletHostHolder;
} // namespace Ovenfly

namespace Ovenfly::Shop {

// The coins or gems a pack of that kind and UI_ID holds; -1 outside 0 to 7.
int GetPackAmount(int kind, int uiId);
// Digits in groups of three joined by ","; up to 1000 written plainly.
std::string FormatPackAmount(int amount);

// A coin or gem pack tile of the shop, built over a scene object whose
// nested layout draws it: the pack's picture and amount, its price and its
// buy button.
class CInAppLayout {
public:
  CInAppLayout(CGameData* gameData, Ulmara::Layout::IObject* scene, int kind);
  virtual ~CInAppLayout();
  CInAppLayout(const CInAppLayout&) = delete;
  CInAppLayout& operator=(const CInAppLayout&) = delete;

  // Each passes the position to the tile's buttons in order; the first that
  // takes it is answered.
  virtual CButtonNode* OnPointerDown(const Ulmara::Vector2& point);
  virtual CButtonNode* OnPointerMove(const Ulmara::Vector2& point);
  virtual CButtonNode* OnPointerUp(const Ulmara::Vector2& point);
  virtual void Build();
  virtual void RequestResources();
  virtual void ReleaseResources();
  virtual void Update(float dt);
  virtual void Buy();
  virtual void RefreshPrice();

  // Where purchases look for the wallet; not owned.
  void SetWallet(const CWalletHostHolder* wallet) { m_pWallet = wallet; }
  int GetKind() const { return m_iKind; }
  int GetUIID() const { return m_iUIID; }
  Ulmara::Layout::IObject* GetSceneObject() const { return m_pScene; }
  CButton* GetBuyButton() const { return m_pBuyButton; }
  // Whether the button is one of the tile's; false for null.
  bool HasButton(const CButtonNode* button) const;
  Ulmara::Layout::IObject* GetAmountText() const { return m_pAmountText; }
  Ulmara::Layout::IObject* GetPriceText() const { return m_pPriceText; }

protected:
  // The first of the tile's buttons that takes the pointer input.
  CButtonNode* FirstTaking(bool (CButtonNode::*input)(const Ulmara::Vector2&), const Ulmara::Vector2& point) const;
  // Binds one object of the nested layout by "UI_BuyDialogFramePart" (or
  // the offer tiles' part); false when the part is not a pack tile's.
  bool BindPackPart(const char* part, Ulmara::Layout::IObject* object);
  void CreateBuyButton(Ulmara::Layout::IObject* object);
  // Builds the buy button at its placement dummy.
  void PlaceBuyButton();
  static void StartLooping(Ulmara::Layout::IObject* spine);

  int m_iKind;
  CGameData* m_pGameData;                      // not owned
  Ulmara::Layout::IObject* m_pScene;           // not owned
  Ulmara::Layout::IObject* m_pButtonDummy = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_frames;
  Ulmara::Layout::IObject* m_pAmountText = nullptr;
  std::vector<Ulmara::Layout::IObject*> m_sprites[2];
  CButton* m_pBuyButton = nullptr; // owned by m_buttons
  Ulmara::Layout::IObject* m_pBuyObject = nullptr;
  Ulmara::Layout::IObject* m_pPriceText = nullptr;
  Ulmara::Layout::IObject* m_pSecondPriceText = nullptr;
  std::vector<CButtonNode*> m_buttons; // owned
  int m_iUIID;
  std::vector<Ulmara::Layout::IObject*> m_animations[2];
  bool m_bResourcesRequested = false;
  std::vector<Ulmara::Layout::IObject*> m_requested;
  const CWalletHostHolder* m_pWallet = nullptr;
};

} // namespace Ovenfly::Shop
