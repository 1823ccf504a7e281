#pragma once
#include "Framework/Core/Application/ulEvents.h"
#include "Src/Game/ovEventArgs.h"

namespace Ovenfly {

class CGameData;

constexpr int kLootBoxNotificationAction = 700;
// Seconds the notice stays after a level, and when the pop-up asks for it.
constexpr int kLootBoxNotificationAfterLevel = 10;
constexpr int kLootBoxNotificationFromPopup = 5;

// What the loot-box pop-up (dialog 88) takes before it opens.
class ILootBoxPopup {
public:
  virtual ~ILootBoxPopup() = default;
  virtual void SetLootBoxFlags(bool notify, bool storePriority) = 0;
};

void ShowLootboxNotification(CGameData* gameData, int seconds, CNotificationArgListener* listener);
// After a level: once, for a player past XP level 6 whose wallet allows loot boxes.
void MaybeShowLootboxNotification(CGameData* gameData);
void OpenLootBoxDialog(CGameData* gameData);
// A box is opening: the dialog comes to the front when another dialog covers
// it, and is shown again when it is closed or closing.
void BringLootBoxDialogUp(CGameData* gameData);
void ShowLootboxPopup(CGameData* gameData, bool notify);

// A tap on the notice opens the pop-up and lets the notice go a second later.
class CLootBoxNotificationListener : public CNotificationArgListener {
public:
  explicit CLootBoxNotificationListener(CGameData* gameData) : m_pGameData(gameData) {}
  Ulmara::CString GetNotificationText(int) override { return {}; }
  void OnNotificationAction(int action) override;

private:
  CGameData* m_pGameData; // not owned
};

// NewLevelReached away from a level: the restaurant maps run their own
// loot-box check; other screens may post the notice.
class CLootBoxLevelUpHandler : public Ulmara::IEventHandler {
public:
  explicit CLootBoxLevelUpHandler(CGameData* gameData);
  ~CLootBoxLevelUpHandler() override;
  CLootBoxLevelUpHandler(const CLootBoxLevelUpHandler&) = delete;
  CLootBoxLevelUpHandler& operator=(const CLootBoxLevelUpHandler&) = delete;
  void OnEvent(const Ulmara::SEvent* event) override;

private:
  CGameData* m_pGameData; // not owned
};

} // namespace Ovenfly
