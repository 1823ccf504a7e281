/*
 * Builds the prompt shown when coins or gems run short and offers the way to the shop. During the
 * build each drawable object is filed under a group number, and ShowsGroup later decides by group
 * what is visible. OnShow sets the state behind that decision: which currency is short and whether
 * the sale marks appear. One layout thus serves both shortages without being rebuilt.
 */
#include "Src/Dialogs/Shop/ovEnterShopDialog.h"

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Src/Dialogs/Kit/ovButtonNode.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Managers/ovOffersManager.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr int kEnterShopSet = 1;

const char* EnterShopDialogPartOf(const IObject* object) { return object->GetStringPropertyValue("UI_EnterShopScreenPart"); }

// Sprites with no name or an unlisted one fall into Always and do not depend on the shortage or a
// sale.
int SpriteGroup(const char* part)
{
  if (Is(part, "Sale_Icon"))
    return CEnterShopDialog::SaleIcon;
  if (Is(part, "Sale_Sticker"))
    return CEnterShopDialog::SaleSticker;
  if (Is(part, "Coins"))
    return CEnterShopDialog::CoinsPicture;
  if (Is(part, "Gems"))
    return CEnterShopDialog::GemsPicture;
  return CEnterShopDialog::Always;
}

// Separate from the sprite names: only Sale_Sticker is common to both, so a text named Coins would
// land in Always.
int TextGroup(const char* part)
{
  if (Is(part, "Sale_Sticker"))
    return CEnterShopDialog::SaleSticker;
  if (Is(part, "Text_NotEnoughCoins"))
    return CEnterShopDialog::CoinsText;
  if (Is(part, "Text_NotEnoughGems"))
    return CEnterShopDialog::GemsText;
  return CEnterShopDialog::Always;
}

} // namespace

CEnterShopDialog::CEnterShopDialog(CGameData* gameData)
  : CGroupedMenuDialog("EnterShop_Dialog", EDialogID::EnterShop, kLayoutName, gameData)
{
}

CEnterShopDialog::~CEnterShopDialog() { CEnterShopDialog::Clear(); }

// Sorts one layout object into a render element, a button or a container to descend into. The
// order matters: sprites, texts and other plain objects are finished first, so the button names
// are compared on containers only.
void CEnterShopDialog::BuildElement(IObject* object, float x, float y, float scaleX, float scaleY,
                                    std::vector<SRenderElement>& elements)
{
  const char* part = EnterShopDialogPartOf(object);
  const int kind = object->GetTypeID();
  if (kind == L::OBJECT_SPRITE2D) {
    elements.emplace_back(object, x, y, scaleX, scaleY, SpriteGroup(part), 0, -1);
    return;
  }
  if (kind == L::OBJECT_TEXT) {
    // Left out of the elements, so this text is not part of any group.
    if (Is(part, "Text_FreeCoins"))
      return;
    const int group = TextGroup(part);
    if (group == SaleSticker)
      if (auto* text = dynamic_cast<L::CTextObject*>(object))
        text->SetCachedGeometry(nullptr);
    elements.emplace_back(object, x, y, scaleX, scaleY, group, 0, -1);
    return;
  }
  if (!IsContainer(object)) {
    elements.emplace_back(object, x, y, scaleX, scaleY, Always, 0, -1);
    return;
  }
  // The first match becomes the button. A second container of that name fails the null check and
  // is treated as an ordinary container.
  if (Is(part, "Button_No") && !m_pNo) {
    elements.emplace_back(object, x, y, scaleX, scaleY, NoButton, 0, -1);
    m_pNo = CreateButton("ButtonNo", object, int(EUserEventType::CloseDialog), nullptr);
    return;
  }
  if (Is(part, "Button_EnterShop") && !m_pEnterShop) {
    elements.emplace_back(object, x, y, scaleX, scaleY, EnterShopButton, 0, -1);
    // The dialog owns the argument and the button is given a bare pointer to it, so it must live
    // as long as the button is in use.
    m_pShopArg = std::make_unique<CDialogArg>();
    m_pShopArg->m_iDialogId = EDialogID::Shop;
    m_pShopArg->m_bFlag = false;
    m_pEnterShop = CreateButton("ButtonEnterShop", object, int(EUserEventType::ShowDialog), m_pShopArg.get());
    m_pEnterShop->SelectSet(kEnterShopSet);
    return;
  }
  if (Is(part, "Button_VideoAd")) {
    // Hidden and not descended into, so none of its children become elements either.
    object->SetVisible(false);
    return;
  }
  BuildChildren(object, x, y, scaleX, scaleY, elements,
                [](IObject* child) { return child->GetTypeID() == L::OBJECT_SPRITE2D; });
}

CButtonNode* CEnterShopDialog::ButtonOfGroup(int group) const
{
  return group == NoButton ? m_pNo : group == EnterShopButton ? m_pEnterShop : nullptr;
}

// The sale groups follow flags and the currency groups follow m_iMode, so a coin picture and a gem
// picture never show together. Remaining groups, the buttons among them, are left to
// IsGroupVisible.
bool CEnterShopDialog::ShowsGroup(int group) const
{
  switch (group) {
  case SaleIcon:
    return m_bSaleIcon;
  case SaleSticker:
    return m_bSaleSticker;
  case CoinsPicture:
  case CoinsText:
    return m_iMode == CoinsShort;
  case GemsPicture:
  case GemsText:
    return m_iMode == GemsShort;
  default:
    return IsGroupVisible(group);
  }
}

// Offers are told once per build, not on each show; without a backend nothing is reported.
void CEnterShopDialog::AfterBuild()
{
  if (RVSWrapper::RVSManager* backend = RVSWrapper::GetGameBackend())
    for (const auto& offer : backend->GetOffers())
      offer->OnEnterShopDialogDisplayed();
}

void CEnterShopDialog::OnShow()
{
  PlaceAtDialogAnchor();
  // Reset on every show, so a bonus offer that has since ended leaves no sale marks behind.
  m_bSaleSticker = m_bSaleIcon = false;
  // Gems are asked for unless coins alone are short.
  m_iMode = m_pOwner && m_pOwner->IsShortOfCoins() && !m_pOwner->IsShortOfGems() ? CoinsShort : GemsShort;
  if (m_pShopArg)
    m_pShopArg->m_iDialogId = EDialogID::Shop;
  if (!m_pOwner)
    return;
  // Another kind of offers manager, or none, makes the cast null and the sale marks stay off.
  auto* offers = dynamic_cast<COffersManager*>(m_pOwner->GetOffersMan());
  if (offers && offers->HasCoinsBonusOffer())
    m_bSaleSticker = m_bSaleIcon = true;
}

// The shortage that opened the prompt has been answered either way.
void CEnterShopDialog::OnClosed()
{
  // Left until closing because OnShow reads the shortage to choose between coins and gems.
  if (m_pOwner)
    m_pOwner->ClearShortage();
}

void CEnterShopDialog::Clear()
{
  // The base goes first, while the argument handed to the shop button still exists. Resetting the
  // button pointers also lets BuildElement create both anew, as it skips a button that is already
  // set.
  CGroupedMenuDialog::Clear();
  m_pNo = m_pEnterShop = nullptr;
  m_pShopArg.reset();
}

} // namespace Ovenfly
