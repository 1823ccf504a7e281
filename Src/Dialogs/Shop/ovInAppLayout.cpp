/*
 * Builds one shop tile from the children of a scene object and leads a press on its button to a
 * purchase. Build sorts the children by part name and object type, hides them, then shows the
 * picture and animation whose UI_ID equals the tile's own, along with the amount, price and buy
 * button. Pointer input passes through FirstTaking to the buttons, and the buy button's callback
 * ends in Buy, which does nothing until SetWallet has been called. Kind and UI_ID, both set in the
 * constructor, pick the amount, the price and the picture.
 */
#include "Src/Dialogs/Shop/ovInAppLayout.h"

#include <algorithm>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Resources/Spine/ulSpineAnimation.h"
#include "Src/Apparatus/ovApparatusLayout.h"
#include "Src/Dialogs/Shop/ovShopPurchase.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly::Shop {

namespace L = Ulmara::Layout;
using L::IObject;

namespace {

// Both tables are indexed by UI_ID. A list with too few entries would still compile and end in
// zeros, so extend both when this count grows. RefreshPrice applies the same bound to the price
// arrays of the save record.
constexpr int kPackCount = 8;
constexpr int kCoinAmounts[kPackCount] = {700, 2500, 8000, 15000, 35000, 100000, 100000, 1000000};
constexpr int kGemAmounts[kPackCount] = {2, 10, 35, 60, 125, 300, 750, 5000};

// Index of the tile's currency in the sprite and animation lists.
int CurrencyIndex(int kind) { return kind == GemPack ? 1 : 0; }

} // namespace

// A kind other than GemPack reads the coin table: UI_ID 2 gives 35 for a gem pack and 8000
// otherwise.
int GetPackAmount(int kind, int uiId)
{
  if (uiId < 0 || uiId >= kPackCount)
    return -1;
  return kind == GemPack ? kGemAmounts[uiId] : kCoinAmounts[uiId];
}

std::string FormatPackAmount(int amount)
{
  std::string digits = std::to_string(amount);
  if (amount <= 1000)
    return digits;
  // Works from the right, so an inserted comma never shifts a position still to be visited. For
  // 1000000 the first pass at 4 gives "1000,000" and the second at 1 gives "1,000,000". Stopping
  // at 0 keeps a six-digit number such as 100000 from starting with a comma.
  for (int at = int(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(size_t(at), ",");
  return digits;
}

CInAppLayout::CInAppLayout(CGameData* gameData, IObject* scene, int kind)
  : m_iKind(kind), m_pGameData(gameData), m_pScene(scene), m_iUIID(GetPropertyUIID(scene))
{
}

CInAppLayout::~CInAppLayout()
{
  // m_pBuyButton points into this list, so it must not be deleted separately.
  for (CButtonNode* button : m_buttons)
    delete button;
}

// The member pointer lets the three pointer handlers share one loop. Buttons after the first taker
// do not see the input.
CButtonNode* CInAppLayout::FirstTaking(bool (CButtonNode::*input)(const Ulmara::Vector2&),
                                       const Ulmara::Vector2& point) const
{
  for (CButtonNode* button : m_buttons)
    if ((button->*input)(point))
      return button;
  return nullptr;
}

bool CInAppLayout::HasButton(const CButtonNode* button) const
{
  return button && std::find(m_buttons.begin(), m_buttons.end(), button) != m_buttons.end();
}

CButtonNode* CInAppLayout::OnPointerDown(const Ulmara::Vector2& point)
{
  return FirstTaking(&CButtonNode::OnPointerDown, point);
}

CButtonNode* CInAppLayout::OnPointerMove(const Ulmara::Vector2& point)
{
  return FirstTaking(&CButtonNode::OnPointerMove, point);
}

CButtonNode* CInAppLayout::OnPointerUp(const Ulmara::Vector2& point)
{
  return FirstTaking(&CButtonNode::OnPointerUp, point);
}

void CInAppLayout::RequestResources()
{
  if (m_bResourcesRequested || !m_pScene)
    return;
  // Until ReleaseResources resets the flag, further calls do nothing, so requests do not pile up.
  // Each requested object is recorded, and the release works from that record instead of walking
  // the scene again.
  m_bResourcesRequested = true;
  for (IObject* object : ChildrenOf(m_pScene)) {
    RequestObjectResource(object);
    m_requested.push_back(object);
  }
}

void CInAppLayout::ReleaseResources()
{
  for (IObject* object : m_requested)
    ReleaseObjectResource(object, false, false);
  m_requested.clear();
  m_bResourcesRequested = false;
}

// Name and object type must both match; a known name on an object of another type is refused.
// Index 0 holds coin parts and 1 gem parts, the same order CurrencyIndex returns.
bool CInAppLayout::BindPackPart(const char* part, IObject* object)
{
  const int kind = object->GetTypeID();
  if (Is(part, "Sprite_Frame") && kind == L::OBJECT_SPRITE2D)
    m_frames.push_back(object);
  else if (Is(part, "Sprite_Coin") && kind == L::OBJECT_SPRITE2D)
    m_sprites[0].push_back(object);
  else if (Is(part, "Sprite_Gem") && kind == L::OBJECT_SPRITE2D)
    m_sprites[1].push_back(object);
  else if (Is(part, "Animation_Coin") && kind == L::OBJECT_SPINEANIM)
    m_animations[0].push_back(object);
  else if (Is(part, "Animation_Gem") && kind == L::OBJECT_SPINEANIM)
    m_animations[1].push_back(object);
  else if (Is(part, "Button_Buy") && IsContainerKind(kind))
    CreateBuyButton(object);
  else if (Is(part, "Button_Text") && kind == L::OBJECT_TEXT)
    m_pPriceText = object;
  else if (Is(part, "Button_TextVK") && kind == L::OBJECT_TEXT)
    m_pSecondPriceText = object;
  else if (Is(part, "Dummy_Button") && kind == L::OBJECT_DUMMY)
    m_pButtonDummy = object;
  else
    return false;
  return true;
}

void CInAppLayout::CreateBuyButton(IObject* object)
{
  // The first buy object wins; later ones are ignored, though BindPackPart still reports them as
  // bound.
  if (m_pBuyButton)
    return;
  m_pBuyObject = object;
  m_pBuyButton = new CButton(object->GetName(), object);
  m_pBuyButton->SetState(Available);
  // The callback captures this, so the button must not outlive the tile.
  m_pBuyButton->SetCallback(MakeButtonCallback([this] { Buy(); }));
  m_buttons.push_back(m_pBuyButton);
}

void CInAppLayout::PlaceBuyButton()
{
  if (m_pBuyButton && m_pButtonDummy)
    m_pBuyButton->AddSelectionZone(m_pButtonDummy, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void CInAppLayout::StartLooping(IObject* spine)
{
  if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
    animation->SetAnimation(GetPropertyAnimationName(spine), true, 0);
}

void CInAppLayout::Build()
{
  const char* amountPart = m_iKind == GemPack ? "GemsAmount_Text" : "CoinsAmount_Text";
  for (IObject* object : ChildrenOf(m_pScene)) {
    // Everything starts hidden, so an object appears only if a later step shows it. The second
    // price text, for one, is bound but stays hidden here.
    object->SetVisible(false);
    const char* part = GetPropertyUIBuyDialogFramePart(object);
    if (Is(part, amountPart) && object->GetTypeID() == L::OBJECT_TEXT)
      m_pAmountText = object;
    else
      BindPackPart(part, object);
  }
  // Waits for the end of the loop because the dummy may come before or after the button among the
  // children.
  PlaceBuyButton();
  const int currency = CurrencyIndex(m_iKind);
  for (IObject* sprite : m_sprites[currency])
    if (GetPropertyUIID(sprite) == m_iUIID) {
      sprite->SetVisible(true);
      break;
    }
  for (IObject* spine : m_animations[currency])
    if (GetPropertyUIID(spine) == m_iUIID) {
      spine->SetVisible(true);
      StartLooping(spine);
      break;
    }
  if (m_pAmountText) {
    // Only the string depends on this test; the amount object is made visible either way.
    if (ShowsPlainText(m_pAmountText))
      SetPlainText(m_pAmountText, FormatPackAmount(GetPackAmount(m_iKind, m_iUIID)).c_str());
    m_pAmountText->SetVisible(true);
  }
  for (IObject* frame : m_frames)
    frame->SetVisible(true);
  if (m_pBuyButton)
    m_pBuyButton->SetVisible(true);
  if (m_pBuyObject)
    m_pBuyObject->SetVisible(true);
  if (m_pPriceText)
    m_pPriceText->SetVisible(true);
  RefreshPrice();
}

void CInAppLayout::RefreshPrice()
{
  if (!ShowsPlainText(m_pPriceText))
    return;
  // The UI_ID comes unchecked from the scene, so it is tested before it indexes the price arrays.
  // The text is set even when no price can be read, so an earlier one does not linger.
  const SSaveData* record = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  const char* price = "";
  if (record && m_iUIID >= 0 && m_iUIID < kPackCount)
    price = m_iKind == GemPack ? record->gemPackPrices[m_iUIID] : record->coinPackPrices[m_iUIID];
  SetPlainText(m_pPriceText, price);
}

void CInAppLayout::Buy()
{
  if (m_pWallet)
    BuyPackOnline(m_pWallet->GetWalletHost(), m_iKind, m_iUIID);
}

void CInAppLayout::Update(float dt)
{
  // Build shows at most one animation of the tile's currency, so the hidden ones are not advanced.
  for (IObject* spine : m_animations[CurrencyIndex(m_iKind)])
    if (spine->IsVisible())
      if (Ulmara::CSpineAnimation* animation = AnimationOf(spine))
        animation->Update(dt);
}

} // namespace Ovenfly::Shop
