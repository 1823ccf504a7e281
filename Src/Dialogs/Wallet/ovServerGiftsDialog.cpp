/*
 * Shows a gift of coins, gems or both and credits it when the button is tapped. BindObject
 * collects the texts, the icons and a table of anchors, and OnShow fetches the amounts and picks
 * the anchor row by how many currencies there are to show. OnPointerUp pays out the amounts
 * fetched by OnShow, so what is credited is what was on display.
 */
#include "Src/Dialogs/Wallet/ovServerGiftsDialog.h"

#include <algorithm>

#include <string>

#include "Framework/Layout/ulIObject.h"
#include "Platform/System/Log.h"
#include "Src/Dialogs/Kit/ovButton.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Dialogs/Kit/ovLayoutWalk.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Dialogs/Kit/ovSoundLoader.h"

namespace Ovenfly {

CServerGiftsDialog::CServerGiftsDialog(CGameData* gameData)
  : CCurrencyVerdictDialog(kLayoutName, EDialogID::ServerGifts, gameData)
{
}

bool CServerGiftsDialog::BuildFromLayout()
{
  // The reset comes before the base build, because afterwards it would wipe anchors bound during
  // that build.
  for (auto& row : m_anchors)
    for (Vector2& anchor : row)
      anchor = {0.0f, 0.0f};
  return CCurrencyVerdictDialog::BuildFromLayout();
}

void CServerGiftsDialog::BindObject(IObject* object)
{
  const int row = GetPropertyUIID(object);
  if (row != -1) {
    const int column = GetPropertyPlaceNR(object);
    // Both properties count from 1, so ID 2 with place 1 lands in m_anchors[1][0]. The table is
    // square, hence the same limit for the column.
    if (row >= 1 && row <= kAnchorRows && column >= 1 && column <= kAnchorRows)
      m_anchors[row - 1][column - 1] = object->GetPosition();
    else
      Platform::System::LogTagged("ServerGifts", "An anchor outside the table is ignored (%d, %d)", row, column);
  }
  const char* role = GetPropertyUICurrency(object);
  const bool text = object->GetTypeID() == Ulmara::Layout::OBJECT_TEXT;
  // Anything that is not a text is taken as the icon, and a later object with the same role and
  // sort replaces an earlier one.
  if (Is(role, "Coins"))
    (text ? m_pCoinText : m_pCoinIcon) = object;
  else if (Is(role, "Gems"))
    (text ? m_pGemText : m_pGemIcon) = object;
}

void CServerGiftsDialog::PlaceAmount(IObject* text, IObject* icon, int32_t amount, int row, int column)
{
  const bool shown = amount > 0;
  for (IObject* object : {text, icon}) {
    if (!object)
      continue;
    object->SetVisible(shown);
    // Only the height comes from the anchor; text and icon keep their own x and so stay side by
    // side. A row of -1, when nothing is shown, must not index the table.
    if (shown && row >= 0) {
      const Vector2 at = object->GetPosition();
      object->SetPosition({at.x, m_anchors[row][column].y});
    }
  }
  if (shown)
    SetPlainText(text, std::to_string(amount).c_str());
}

void CServerGiftsDialog::OnShow()
{
  CCurrencyVerdictDialog::OnShow();
  GetWalletHost().GetServerGifts(m_iCoins, m_iGems);
  const int shown = (m_iCoins > 0 ? 1 : 0) + (m_iGems > 0 ? 1 : 0);
  // Coins alone use row 0, column 0. With both currencies the row is 1, coins take column 0 and
  // gems column 1; gems alone move up to column 0.
  const int row = shown - 1;
  PlaceAmount(m_pCoinText, m_pCoinIcon, m_iCoins, row, 0);
  PlaceAmount(m_pGemText, m_pGemIcon, m_iGems, row, m_iCoins > 0 ? 1 : 0);
}

bool CServerGiftsDialog::OnPointerUp(const Vector2& point)
{
  if (!TakeButtonTap(point))
    return false;
  IWalletDialogHost& wallet = GetWalletHost();
  // The host's gifts are cleared first; the payout below works from the amounts kept in this
  // dialog.
  wallet.ClearServerGifts();
  if (m_pOwner) {
    // Amounts below 0 are refused, with a log line, where they are added.
    if (m_iCoins != 0)
      m_pOwner->AddCoins(m_iCoins, true, true);
    if (m_iGems != 0)
      m_pOwner->AddGems(m_iGems, true, true);
    if (IHUD* hud = m_pOwner->GetHUD())
      hud->PlayEarnEffects(m_iCoins > 0, m_iGems > 0);
    if (ISoundLoader* sounds = m_pOwner->GetSoundLoader())
      sounds->PlayUISound(Sound_Claim_Bonus, 0);
  }
  // Negative amounts are clamped to 0, since subtracting them would raise the pending currency.
  wallet.SubtractPendingCurrency(std::max(0, m_iCoins), std::max(0, m_iGems));
  if (m_pOwner)
    m_pOwner->SetSaveDirty();
  Close(false);
  return true;
}

void CServerGiftsDialog::OnClosed() { RestoreHud(false); }

void CServerGiftsDialog::Clear()
{
  CCurrencyVerdictDialog::Clear();
  // The objects belong to the layout and are only forgotten. The anchors are not reset here but at
  // the start of the next build.
  m_pCoinText = m_pCoinIcon = m_pGemText = m_pGemIcon = nullptr;
  m_iCoins = m_iGems = 0;
}

} // namespace Ovenfly
