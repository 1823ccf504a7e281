#pragma once
#include <string>

#include "Src/Dialogs/Kit/ovBaseDialogNode.h"

namespace Ovenfly {

class CButton;

// Explains a refused promo code, or names the restaurant a claimed reward
// gave away: the layout's objects whose "UI_RedeemCode" contains the error
// text show.
class CRedeemErrorDialog : public CBaseDialogNode {
public:
  static constexpr const char* kLayoutName = "RedeemError";
  static constexpr const char* kGiftClaimed = "Error_Gift_Claimed";

  explicit CRedeemErrorDialog(CGameData* gameData);

  // Set before the dialog opens.
  void SetError(const std::string& error, int restaurant);
  const std::string& GetError() const { return m_error; }

  bool ShowsDialogBelow() override { return true; }
  bool OnPointerUp(const Vector2& point) override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  void Clear() override;

  CButton* GetOkButton() const { return m_pOk; }

private:
  // The restaurant's name in the current language.
  std::string RestaurantName() const;

  CButton* m_pOk = nullptr; // owned by the button list
  std::string m_error;
  int m_iRestaurant = -1;
};

} // namespace Ovenfly
