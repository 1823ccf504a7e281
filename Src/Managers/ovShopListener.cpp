/*
 * Stores the decoded shop text under a lock on the thread that delivers it, and leaves the screen
 * to the per-frame update. That update takes a copy of the text and does nothing until its length
 * differs from the last one seen.
 */
#include "Src/Managers/ovShopListener.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "RVS/Utils/Base64.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovUserEvents.h"

namespace Ovenfly {

void CShopListener::OnValue(ShopValue value)
{
  std::string text;
  const ShopValue shop = value.GetShopMember();
  // Text is decoded from its raw characters, because ToText would add quotes; other kinds are
  // decoded from their JSON form.
  if (shop.GetKind() != ShopValue::Null)
    text = RVS::Utils::Base64Decode(shop.GetKind() == ShopValue::Text ? shop.GetText() : shop.ToText());
  // Decoding is done before locking, so the lock covers only the move.
  std::lock_guard lock(m_lock);
  m_sShopText = std::move(text);
}

std::string CShopListener::GetShopValue() const
{
  std::lock_guard lock(m_lock);
  return m_sShopText;
}

void CShopListener::Update()
{
  const size_t length = GetShopValue().size();
  if (length == m_seenLength)
    return;
  m_seenLength = length;
  CGameData* game = g_pGameData;
  if (!game || !game->GetAppStateEntry(game->m_iCurrentAppStateKind))
    return;
  auto* screen = dynamic_cast<IShopScreen*>(game->GetCurrentAppState());
  IShopControl* control = screen ? screen->GetShopControl() : nullptr;
  if (!control)
    return;
  control->SetShown(length != 0);
  if (!control->IsShown())
    if (IDialogManager* dialogs = game->GetDialogManager())
      dialogs->CloseDialog(EDialogID::Merchandise, false);
  if (Ulmara::CEventDispatcher* dispatcher = game->GetDispatcher())
    dispatcher->Send(int(EUserEventType::OffersRefresh));
}

} // namespace Ovenfly
