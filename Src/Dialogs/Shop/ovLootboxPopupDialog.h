#pragma once
#include "Src/Dialogs/Shop/ovLootBoxNotification.h"
#include "Src/Dialogs/Shop/ovOfferPopupDialog.h"

namespace Ovenfly {

// The mystery-box offer's pop-up: it may post the loot-box notice as it
// opens, and its help button shows the disclosure.
class CLootboxPopupDialog : public COfferPopupDialog, public ILootBoxPopup {
public:
  explicit CLootboxPopupDialog(CGameData* gameData);

  void SetLootBoxFlags(bool notify, bool storePriority) override;
  bool BuildFromLayout() override;
  void AddLayoutRootObject(IObject* object) override;
  void StorePriority(int priority) override;
  void Clear() override;
  // Its delayed opening was cancelled.
  void OnTimerEnded() override;

  bool IsNotifying() const { return m_bNotify; }
  bool StoresPriority() const { return m_bStorePriority; }

private:
  bool m_bNotify = false;
  bool m_bStorePriority = true;
  CLootBoxNotificationListener m_listener;
};

} // namespace Ovenfly
