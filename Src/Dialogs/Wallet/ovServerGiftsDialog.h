#pragma once
#include <cstdint>

#include "Src/Dialogs/Wallet/ovCurrencyVerdictDialog.h"

namespace Ovenfly {

// The wallet server sent coins or gems as a gift. The amounts stand at the
// layout's anchors for one or two rows; the button credits them and closes.
class CServerGiftsDialog : public CCurrencyVerdictDialog {
public:
  static constexpr const char* kLayoutName = "ServerGifts";
  static constexpr int kAnchorRows = 3;

  explicit CServerGiftsDialog(CGameData* gameData);

  bool BuildFromLayout() override;
  bool OnPointerUp(const Vector2& point) override;
  void OnShow() override;
  void OnClosed() override;
  void Clear() override;

  // What tests read.
  int32_t GetCoins() const { return m_iCoins; }
  int32_t GetGems() const { return m_iGems; }
  IObject* GetCoinText() const { return m_pCoinText; }
  IObject* GetGemText() const { return m_pGemText; }
  IObject* GetCoinIcon() const { return m_pCoinIcon; }
  IObject* GetGemIcon() const { return m_pGemIcon; }
  Vector2 GetAnchor(int row, int column) const { return m_anchors[row][column]; }

protected:
  void BindObject(IObject* object) override;

private:
  void PlaceAmount(IObject* text, IObject* icon, int32_t amount, int row, int column);

  IObject* m_pCoinText = nullptr; // the layout's
  IObject* m_pCoinIcon = nullptr;
  IObject* m_pGemText = nullptr;
  IObject* m_pGemIcon = nullptr;
  int32_t m_iCoins = 0;
  int32_t m_iGems = 0;
  // Row: amounts shown minus 1; column: place minus 1.
  Vector2 m_anchors[kAnchorRows][kAnchorRows] = {};
};

} // namespace Ovenfly
