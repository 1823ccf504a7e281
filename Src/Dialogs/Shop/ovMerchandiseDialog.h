#pragma once
#include <array>
#include <vector>

#include "Framework/Core/Application/ulEvents.h"
#include "Src/Dialogs/Kit/ovFamilyDialogs.h"
#include "Src/Dialogs/Kit/ovStagedLayout.h"
#include "Src/Dialogs/Kit/ovWalletDialogHost.h"

namespace Ovenfly {

class CButton;

// Advertises the merchandise web shop with one of six ribbons, chosen by a
// word of the save record, and opens the shop's page in the browser.
class CMerchandiseDialog : public CStagedLayoutDialog, public CWalletHostHolder, public Ulmara::IEventHandler,
                           public IMerchandiseDialog {
public:
  static constexpr const char* kLayoutName = "Merchandise";
  static constexpr int kRibbonLists = 7;
  // The save record's word that holds the ribbon number.
  static constexpr int kRibbonWord = 68171;
  // The game configuration's attribute that holds the shop page's address.
  static constexpr const char* kPageSetting = "MerchandisePageAddress";

  explicit CMerchandiseDialog(CGameData* gameData);
  ~CMerchandiseDialog() override;

  bool OnPointerUp(const Vector2& point) override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void OnShow() override;
  void Clear() override;
  void SetOffset(const Vector2& offset) override;
  void OnEvent(const Ulmara::SEvent* event) override;

  // Shows the stored ribbon in the dialog and on the map's button.
  void Refresh() override;

  const std::vector<IObject*>& GetRibbon(int number) const { return m_ribbons[size_t(number)]; }
  CButton* GetCloseButton() const { return m_pClose; }
  CButton* GetVisitButton() const { return m_pVisit; }

private:
  void RequestStagedObjects(const std::vector<IObject*>& roots) override;
  void TakeButtonObject(const char* part, IObject* object, CButton*& slot);
  void Visit();

  CButton* m_pClose = nullptr; // owned by the button list
  CButton* m_pVisit = nullptr; // owned by the button list
  std::array<std::vector<IObject*>, kRibbonLists> m_ribbons;
  bool m_bSubscribed = false;
};

} // namespace Ovenfly
