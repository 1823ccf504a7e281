/*
 * Fills a dialog from its layout according to one error text. SetError has to store the text and
 * the restaurant number first, because AddLayoutRootObject reads both as each layout object
 * arrives and decides there whether it shows. The OK button found on the way is what OnPointerUp
 * tests a release against, and a hit closes the dialog.
 */
#include "Src/Dialogs/Wallet/ovRedeemErrorDialog.h"

#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovFormat.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

namespace {

namespace L = Ulmara::Layout;

constexpr const char* kErrorDictionary = "Dictionary:Configs.Dictionary";

} // namespace

CRedeemErrorDialog::CRedeemErrorDialog(CGameData* gameData)
  : CBaseDialogNode(kLayoutName, EDialogID::RedeemError, gameData)
{
  m_pLayoutResource = FindResource(kLayoutName);
}

void CRedeemErrorDialog::SetError(const std::string& error, int restaurant)
{
  m_error = error;
  m_iRestaurant = restaurant;
}

// With m_iRestaurant at 7 the id looked up is "LOCATION_07"; without a dictionary or a text for
// that id the name is empty.
std::string CRedeemErrorDialog::RestaurantName() const
{
  auto* resource = dynamic_cast<Ulmara::CResourceDictionary*>(FindResource(kErrorDictionary));
  const Ulmara::CDictionary* dictionary = resource ? resource->GetDictionary() : nullptr;
  std::string id;
  FormatString(id, "LOCATION_%02d", m_iRestaurant);
  const char* name = dictionary ? dictionary->GetText(id.c_str(), dictionary->GetCurrentLanguage()) : nullptr;
  return name ? name : "";
}

void CRedeemErrorDialog::AddLayoutRootObject(IObject* object)
{
  if (!AcceptLayoutObject(object)) {
    if (object)
      object->SetVisible(false);
    return;
  }
  const char* role = GetPropertyUIRedeemCode(object);
  if (!*role)
    return;
  const bool giftClaimed = m_error == kGiftClaimed;
  if (Is(role, "Button_Ok")) {
    object->SetVisible(true);
    // The first OBJECT_LAYOUT2D makes the button and a later dummy adds a selection zone to it, so
    // a dummy that arrives before the button adds nothing.
    if (object->GetTypeID() == L::OBJECT_LAYOUT2D && !m_pOk) {
      m_pOk = new CButton(object->GetName(), object);
      m_pOk->SetState(Available);
      m_pOk->SetCallback(MakeButtonCallback([] {}));
      m_buttons.PushBack(m_pOk);
    } else if (object->GetTypeID() == L::OBJECT_DUMMY && m_pOk) {
      m_pOk->AddSelectionZone(object, {0.0f, 0.0f}, {1.0f, 1.0f});
    }
    return;
  }
  if (Is(role, "Error")) {
    object->SetVisible(!giftClaimed);
    return;
  }
  // An empty error is ruled out first, since find would match it at position 0 in every role.
  const bool shown = !m_error.empty() && std::string(role).find(m_error) != std::string::npos;
  object->SetVisible(shown);
  if (shown && Is(role, kGiftClaimed)) {
    const auto* text = dynamic_cast<const L::CTextObject*>(object);
    const std::string name = RestaurantName();
    // The object's own text is the pattern that the name is put into.
    SetPlainText(object, FormatText(text && text->GetText() ? text->GetText() : "", name.c_str()).c_str());
  }
}

void CRedeemErrorDialog::OnShow()
{
  if (m_pOk)
    m_pOk->SetVisible(true);
}

bool CRedeemErrorDialog::OnPointerUp(const Vector2& point)
{
  if (!m_bVisible || !m_pOk || !m_pOk->OnPointerUp(point))
    return false;
  Close(false);
  return true;
}

void CRedeemErrorDialog::Clear()
{
  CBaseDialogNode::Clear();
  // The button list owns the button, so this pointer must not outlive the base's clearing.
  m_pOk = nullptr;
}

} // namespace Ovenfly
