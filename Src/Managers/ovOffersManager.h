#pragma once
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovManagers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Ovenfly {

class CGameData;

// The companion's shop offers: the offers JSON opens some of 23 offer slots
// until a common end time; the player hears of new offers through
// notifications, and the special-offers dialog opens when the set changed.
class COffersManager : public IOffersManager, public CNotificationArgListener {
public:
  static constexpr int kSlotCount = 23;
  static constexpr int kFlagCount = 50;

  explicit COffersManager(CGameData* gameData);
  ~COffersManager() override;
  COffersManager(const COffersManager&) = delete;
  COffersManager& operator=(const COffersManager&) = delete;

  // A null root changes nothing. Notifications need a dictionary and an
  // id of 1 or more; a new offer is one whose id differs from the previous.
  void ApplyOffers(const nlohmann::json* root, int minutes, int previousId, int id);
  // The companion's last answer, kept so it can be applied again.
  void StoreOffers(int id, const std::string& json, int64_t end);
  void RefreshOffers();
  void ClearStoredOffers();
  void UpdateOfferNotifications(bool newOffer, const char* name);
  void ResetSlots();
  void OpenSlot(int slot);
  void KeepMainOffer();
  void StoreSlotTimes();
  // The companion withdrew its offers: their end is a second ago.
  void EndOffersNow();

  bool IsSlotOpen(int slot) const { return slot >= 0 && slot < kSlotCount && !m_slots[size_t(slot)].closed; }
  bool HasCoinsBonusOffer() const;
  bool HasGemsBonusOffer() const;
  bool HasBonusPackOffer() const;
  bool HasUpgradeOffer() const;
  bool HasOfferStateChanged() const;
  int GetOpenSlotMask() const;
  bool IsSpecialOffersDialogDue() const { return m_bShowSpecialOffersDialog; }
  int64_t GetEndSeconds() const { return m_endSeconds; }
  int GetStoredOfferId() const { return m_storedId; }
  const std::string& GetStoredText() const { return m_storedText; }

  // IOffersManager.
  bool HasLocationOffer() const override;
  bool IsSaleRunning(int location) const override;
  void Refresh() override { RefreshOffers(); }
  void Update(float dt) override;
  int GetCurrentOfferEnd() const override;
  bool HasOpenOffer() const override { return !m_openedSlots.empty(); }
  // Half price and the starter packs count too: the special offers show them.
  bool HasBonusOffer() const override { return HasCoinsBonusOffer() || HasGemsBonusOffer(); }
  bool HasDiscountOffer() const override { return HasUpgradeOffer(); }
  // A companion answer is kept that Refresh can apply again.
  bool HasPendingOffer() const override { return m_storedEnd > 0; }
  // Nothing ever raises the holiday flag: the occasions come from the
  // companion's answers instead.
  bool IsHoliday() const override { return false; }
  // 2 for a starter pack, 4 for another coins or gems bonus, else 0.
  int GetOffersBadge() const override;
  // Every slot closed and no sale running; the end time stays.
  void CloseAllOffers() override;
  void OpenSale(int location) override;
  // The map and the game data ask again, for no new offer.
  void UpdateOfferNotifications(const char* name) override { UpdateOfferNotifications(false, name); }

  // CNotificationArgListener: the text of one of the eight notifications.
  Ulmara::CString GetNotificationText(int variant) override;

private:
  struct SSlot {
    bool closed = true;
    int number = 0;
  };

  void Notify(int variant, std::initializer_list<int> flags);
  void Post(int event, Ulmara::CEventArgs* args = nullptr);
  void DropOfferNotifications();

  CGameData* m_pGameData;
  std::vector<int> m_openedSlots;
  std::array<bool, kFlagCount> m_notificationShown{};
  std::array<SSlot, kSlotCount> m_slots{};
  CNotificationArg m_notification;
  int64_t m_endSeconds = 0;
  int32_t m_endMicroseconds = 0;
  bool m_bShowSpecialOffersDialog = false;
  int m_storedId = -1;
  int64_t m_storedEnd = 0;
  std::string m_storedText;
};

} // namespace Ovenfly
