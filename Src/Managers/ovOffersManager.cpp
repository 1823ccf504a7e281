/*
 * Opens and closes the game's special offers, which are numbered slots sharing a single end time.
 * ApplyOffers closes everything, reads a JSON object, opens the slots it calls for and sets the
 * end from the given minutes; RefreshOffers does the same with a stored text and the time it has
 * left. StoreSlotTimes copies the end into the save record. Update must run regularly: it closes
 * the slots when the end has passed and shows the offers dialog asked for by
 * UpdateOfferNotifications. m_notificationShown keeps pop-ups from being repeated for offers
 * already announced.
 */
#include "Src/Managers/ovOffersManager.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Platform/System/BoundedJson.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameClock.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovTimeValue.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/ovNotificationManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

#include <cmath>
#include <optional>
#include <nlohmann/json.hpp>

namespace Ovenfly {
namespace {

using nlohmann::json;

// Slots of the offers.
constexpr int kFirstCoinsSlot = 0;
// Each pack range has six slots, one per entry of kPackBonuses: coins 0 to 5, gems 6 to 11. Slot
// numbers also index the save record's offer times, so renumbering would change the meaning of
// records already saved.
constexpr int kFirstGemsSlot = 6;
constexpr int kHalfPriceSlot = 12;
constexpr int kStarterPackSlot = 13;
// UpdateOfferNotifications walks from this slot to kInteriorSlot as one range, so these four must
// stay neighbours.
constexpr int kApparatusSlot = 14;
constexpr int kIngredientSlot = 15;
constexpr int kItemSlot = 16;
constexpr int kInteriorSlot = 17;
constexpr int kLocation5Slot = 18;
constexpr int kLocation6Slot = 19;
constexpr int kLocation3Slot = 20;
constexpr int kMainOfferSlot = 21;
constexpr int kOccasionSlot = 22;
// The pack bonuses "coins1.2" and "gems1.2" name, slot by slot.
constexpr int kPackBonuses[] = {2, 3, 4, 5, 6, 8};

// The phrases of the notification variants.
constexpr const char* kNotificationPhrases[] = {"OFFER_013_NOTIFICATION", "NOTIFICATION_BODY_4",
                                                "OFFER_013_NOTIFICATION", "OFFER_011_NOTIFICATION",
                                                "OFFER_012_NOTIFICATION", "OFFER_022_NOTIFICATION",
                                                "OFFER_023_NOTIFICATION", "OFFER_021_NOTIFICATION"};

// Integers are signed 32-bit values; other numbers are cut to one when
// they fit, and anything else is none.
std::optional<int32_t> AsInt32(const json& value)
{
  // The unsigned test comes first because is_number_integer also accepts unsigned values, and a
  // huge one would wrap when read as int64_t. Examples: 7 gives 7, -3.9 gives -3, while 4294967295
  // and the text "7" give nothing.
  if (value.is_number_unsigned())
    return value.get<uint64_t>() <= uint64_t(INT32_MAX) ? std::optional<int32_t>(int32_t(value.get<uint64_t>()))
                                                        : std::nullopt;
  if (value.is_number_integer()) {
    const int64_t number = value.get<int64_t>();
    return number >= INT32_MIN && number <= INT32_MAX ? std::optional<int32_t>(int32_t(number)) : std::nullopt;
  }
  if (value.is_number_float()) {
    const double number = value.get<double>();
    return std::isfinite(number) && number >= INT32_MIN && number <= INT32_MAX
               ? std::optional<int32_t>(int32_t(number))
               : std::nullopt;
  }
  return std::nullopt;
}

int32_t Int32(const json& object, const char* name, int32_t fallback)
{
  const auto it = object.find(name);
  return it == object.end() ? fallback : AsInt32(*it).value_or(fallback);
}

const json* Object(const json& root, const char* name)
{
  const auto it = root.find(name);
  return it != root.end() && it->is_object() ? &*it : nullptr;
}

const std::string* OffersManagerText(const json& object, const char* name)
{
  const auto it = object.find(name);
  return it != object.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

const SLocation* FindLocation(CGameData& game, int nr)
{
  for (const SLocation& location : game.GetLocations())
    if (location.Nr == nr)
      return &location;
  return nullptr;
}

} // namespace

COffersManager::COffersManager(CGameData* gameData) : m_pGameData(gameData)
{
  // One argument object serves all pop-ups. As its listener, this object is asked for the text
  // again when the language changes.
  m_notification.m_pListener = this;
  for (int slot = 0; slot < kSlotCount; ++slot)
    m_slots[size_t(slot)] = {true, slot};
}

COffersManager::~COffersManager() = default;

void COffersManager::Post(int event, Ulmara::CEventArgs* args)
{
  if (Ulmara::CEventDispatcher* dispatcher = m_pGameData ? m_pGameData->GetDispatcher() : nullptr)
    dispatcher->Send(event, args);
}

void COffersManager::DropOfferNotifications()
{
  if (INotificationManager* notifications = m_pGameData ? m_pGameData->GetNotificationManager() : nullptr)
    notifications->RemoveOfferNotifications();
}

void COffersManager::ResetSlots()
{
  // Closes the slots without posting OfferTimeEnded and leaves m_notificationShown alone, so
  // applying the same offer again doesn't repeat its pop-ups. The saved times stay too.
  for (int slot = 0; slot < kSlotCount; ++slot)
    m_slots[size_t(slot)] = {true, slot};
  m_endSeconds = 0;
  m_endMicroseconds = 0;
  m_openedSlots.clear();
  if (IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr)
    server->SetCurrentSale(-1);
}

void COffersManager::OpenSlot(int slot)
{
  // Ignoring a slot already open keeps m_openedSlots free of duplicates; ignoring bad numbers lets
  // KeepMainOffer pass -1 when it has nothing to keep.
  if (slot < 0 || slot >= kSlotCount || !m_slots[size_t(slot)].closed)
    return;
  m_slots[size_t(slot)].closed = false;
  m_openedSlots.push_back(slot);
  StoreSlotTimes();
}

void COffersManager::StoreSlotTimes()
{
  SSaveData* save = m_pGameData ? m_pGameData->GetSaveData() : nullptr;
  if (!save)
    return;
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (!m_slots[size_t(slot)].closed) {
      save->offerSeconds[slot] = int32_t(m_endSeconds);
      save->offerMicroseconds[slot] = m_endMicroseconds;
    }
  save->lastOfferChange.seconds = int32_t(m_endSeconds);
  save->lastOfferChange.microseconds = m_endMicroseconds;
  m_pGameData->SetSaveDirty();
}

bool COffersManager::HasCoinsBonusOffer() const
{
  for (int slot = kFirstCoinsSlot; slot < kFirstCoinsSlot + 6; ++slot)
    if (IsSlotOpen(slot))
      return true;
  return IsSlotOpen(kHalfPriceSlot) || IsSlotOpen(kStarterPackSlot) || IsSlotOpen(kMainOfferSlot);
}

bool COffersManager::HasGemsBonusOffer() const
{
  for (int slot = kFirstGemsSlot; slot < kFirstGemsSlot + 6; ++slot)
    if (IsSlotOpen(slot))
      return true;
  return IsSlotOpen(kHalfPriceSlot) || IsSlotOpen(kStarterPackSlot) || IsSlotOpen(kMainOfferSlot);
}

bool COffersManager::HasBonusPackOffer() const
{
  for (int slot = kFirstCoinsSlot; slot < kHalfPriceSlot; ++slot)
    if (IsSlotOpen(slot))
      return true;
  return false;
}

bool COffersManager::HasUpgradeOffer() const
{
  return IsSlotOpen(kApparatusSlot) || IsSlotOpen(kIngredientSlot) || IsSlotOpen(kItemSlot);
}

bool COffersManager::HasLocationOffer() const
{
  return IsSlotOpen(kLocation5Slot) || IsSlotOpen(kLocation6Slot) || IsSlotOpen(kLocation3Slot);
}

bool COffersManager::IsSaleRunning(int location) const
{
  // A restaurant's sale runs while its offer slot is open.
  switch (location) {
  case 3:
    return IsSlotOpen(kLocation3Slot);
  case 5:
    return IsSlotOpen(kLocation5Slot);
  case 6:
    return IsSlotOpen(kLocation6Slot);
  default:
    return false;
  }
}

int COffersManager::GetOffersBadge() const
{
  // The order decides: a starter pack gives 2 although it also counts as a coins offer, while a
  // half-price offer alone gives 4.
  if (IsSlotOpen(kStarterPackSlot) || IsSlotOpen(kMainOfferSlot))
    return 2;
  return HasCoinsBonusOffer() || HasGemsBonusOffer() ? 4 : 0;
}

void COffersManager::CloseAllOffers()
{
  for (SSlot& slot : m_slots)
    slot.closed = true;
  m_openedSlots.clear();
  if (IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr)
    server->SetCurrentSale(-1);
}

void COffersManager::OpenSale(int location)
{
  switch (location) {
  case 3:
    OpenSlot(kLocation3Slot);
    break;
  case 5:
    OpenSlot(kLocation5Slot);
    break;
  case 6:
    OpenSlot(kLocation6Slot);
    break;
  default:
    break;
  }
}

int COffersManager::GetOpenSlotMask() const
{
  // Slot n sets bit n + 1, so slots 0 and 12 together give 2 + 8192 = 8194. Slots after the
  // starter pack are left out, so they don't count as a change in HasOfferStateChanged.
  int mask = 0;
  for (int slot = 0; slot <= kStarterPackSlot; ++slot)
    if (IsSlotOpen(slot))
      mask |= 1 << (slot + 1);
  return mask;
}

bool COffersManager::HasOfferStateChanged() const
{
  CIntArrayInfoSaver* saver = m_pGameData ? m_pGameData->GetInfoSaver() : nullptr;
  IServerManager* server = m_pGameData ? m_pGameData->GetServerManager() : nullptr;
  if (!saver || !server)
    return false;
  // Compares with the values Update saved when it last posted the offers dialog, so the same
  // offers don't bring it up twice.
  return GetOpenSlotMask() != saver->GetPopupOfferValue() ||
         server->GetLastOffersVersion() != saver->GetPopupServerValue();
}

int COffersManager::GetCurrentOfferEnd() const { return m_openedSlots.empty() ? 0 : int(m_endSeconds); }

void COffersManager::StoreOffers(int id, const std::string& text, int64_t end)
{
  m_storedId = id;
  m_storedText = text;
  m_storedEnd = end;
}

void COffersManager::ClearStoredOffers() { StoreOffers(-1, {}, 0); }

void COffersManager::EndOffersNow()
{
  STimeValue now;
  now.SetToGameTime();
  // An end one second in the past makes the next Update close the slots on its usual path, events
  // included.
  m_endSeconds = int64_t(now.seconds) - 1;
  m_endMicroseconds = now.microseconds;
  StoreSlotTimes();
  m_notificationShown.fill(false);
}

void COffersManager::ApplyOffers(const json* root, int minutes, int previousId, int id)
{
  if (!root || !root->is_object() || !m_pGameData)
    return;
  const bool newOffer = previousId != id;
  const SLoadedDictionary* dictionary = m_pGameData->GetMainDictionary();
  const bool mayNotify = dictionary && dictionary->pDictionary && id >= 1;
  // Taken before ResetSlots closes everything, to tell below which kinds of offer have gone.
  const bool hadCoins = HasCoinsBonusOffer(), hadGems = HasGemsBonusOffer(), hadLocation = HasLocationOffer();
  // A new offer shows its notifications again, once: the steps below each
  // ask for them.
  if (mayNotify && newOffer)
    m_notificationShown.fill(false);
  ResetSlots();
  STimeValue now;
  now.SetToGameTime();
  SSaveData* save = m_pGameData->GetSaveData();
  const int level = save ? save->xpLevel : 0;

  bool mainOffer = false;
  // Presence is enough, the value isn't read. This and the next two offers are opened without
  // regard to the progress test further down.
  if (root->contains("hprice")) {
    OpenSlot(kHalfPriceSlot);
    if (mayNotify)
      UpdateOfferNotifications(false, nullptr);
    StoreSlotTimes();
    mainOffer = true;
  }
  if (const auto pack = root->find("starterpack"); pack != root->end() && pack->is_array() && pack->size() >= 2) {
    const std::optional<int32_t> lowest = AsInt32((*pack)[0]), highest = AsInt32((*pack)[1]);
    // Both limits belong to the range: [5, 10] opens the slot at levels 5 to 10. Without a save
    // record the level is 0.
    if (lowest && highest && level >= *lowest && level <= *highest) {
      OpenSlot(kStarterPackSlot);
      if (mayNotify)
        UpdateOfferNotifications(false, nullptr);
      StoreSlotTimes();
      mainOffer = true;
    }
  }
  if (const std::string* occasion = OffersManagerText(*root, "occasion")) {
    // The name isn't stored; it travels in the event posted from here. That call sets the slot's
    // flag, so the later ones with a null name don't announce the occasion again.
    OpenSlot(kOccasionSlot);
    // Like every other notification of an offer, only for a real id.
    if (mayNotify)
      UpdateOfferNotifications(false, occasion->c_str());
    mainOffer = true;
  }

  if (m_pGameData->HasEnoughProgressForOffers()) {
    IServerManager* server = m_pGameData->GetServerManager();
    if (root->contains("locoff") && id >= 1) {
      const SLocation* third = FindLocation(*m_pGameData, 3);
      const SLocation* fifth = FindLocation(*m_pGameData, 5);
      const SLocation* sixth = FindLocation(*m_pGameData, 6);
      if (third && fifth && sixth) {
        if (server)
          server->SetLocationOfferId(id);
        const int used = save ? save->saleOfferId : 0;
        auto open = [&](int location, int slot) {
          if (server)
            server->SetCurrentSale(location);
          OpenSlot(slot);
        };
        // The first of 3, 5 and 6 with a non-zero access decides alone: if its level is too high
        // for the player, the next one isn't tried. For 5 and 6 the id must also differ from the
        // save record's saleOfferId.
        if (third->access != 0) {
          if (level >= third->XPLevel)
            open(3, kLocation3Slot);
        } else if (fifth->access != 0) {
          if (level >= fifth->XPLevel && id != used)
            open(5, kLocation5Slot);
        } else if (sixth->access != 0) {
          if (level >= sixth->XPLevel && id != used)
            open(6, kLocation6Slot);
        }
      }
    }
    if (!IsSlotOpen(kStarterPackSlot) && !IsSlotOpen(kMainOfferSlot))
      for (const auto& [member, first] : {std::pair{"coins1.2", kFirstCoinsSlot}, {"gems1.2", kFirstGemsSlot}})
        if (const auto list = root->find(member); list != root->end() && list->is_array())
          for (const json& element : *list) {
            // Each listed value opens the slot at its place in kPackBonuses: "coins1.2": [3, 8]
            // opens slots 1 and 5, "gems1.2": [2] opens slot 6. Values outside the table are
            // skipped.
            const std::optional<int32_t> value = AsInt32(element);
            for (int i = 0; i < 6 && value; ++i)
              if (kPackBonuses[i] == *value)
                OpenSlot(first + i);
          }
    if (const int32_t interior = Int32(*root, "env", 0); interior >= 0) {
      m_pGameData->m_iInteriorDiscount = interior;
      OpenSlot(kInteriorSlot);
    }
    ILocationData* location = m_pGameData->GetLocationData();
    if (root->contains("upg")) {
      // A missing discount reads as -1 and fails the test, so the slot opens just for a positive
      // one.
      if (const json* ingredient = Object(*root, "ing"); ingredient && Int32(*ingredient, "disc", -1) > 0) {
        const std::string* name = OffersManagerText(*ingredient, "name");
        const int32_t lvl = Int32(*ingredient, "lvl", -1);
        if (location)
          location->SetIngredientDiscount(Int32(*ingredient, "disc", -1), name ? name->c_str() : nullptr,
                                          lvl > 0 ? lvl : -1);
        OpenSlot(kIngredientSlot);
      }
      if (const json* apparatus = Object(*root, "app"); apparatus && Int32(*apparatus, "disc", -1) > 0) {
        const std::string* name = OffersManagerText(*apparatus, "name");
        const int32_t lvl = Int32(*apparatus, "lvl", -1);
        if (location)
          location->SetApparatusDiscount(Int32(*apparatus, "disc", -1), name ? name->c_str() : nullptr,
                                         lvl != 0 ? lvl : -1);
        OpenSlot(kApparatusSlot);
      }
      if (const json* item = Object(*root, "item")) {
        const std::string* name = OffersManagerText(*item, "name");
        const std::string* type = OffersManagerText(*item, "type");
        const int32_t coins = Int32(*item, "coins", -1), gems = Int32(*item, "gems", -1);
        const int32_t lvl = Int32(*item, "lvl", -1);
        if (name && type && (*type == "app" || *type == "ing") && coins > 0 && gems > 0 && lvl > 0) {
          if (location)
            location->SetApparatusItemOffer(name->c_str(), lvl, coins, gems);
          OpenSlot(kItemSlot);
        }
      }
    }
    // A kind of offer that ran before and is now gone takes the queued pop-ups with it. This has
    // to come before the UpdateOfferNotifications call below, or the pop-ups queued there would be
    // removed again.
    if (((hadCoins && !HasCoinsBonusOffer()) || (hadGems && !HasGemsBonusOffer()) ||
         (hadLocation && !HasLocationOffer())) &&
        !IsSlotOpen(kHalfPriceSlot))
      DropOfferNotifications();
    if (mayNotify)
      UpdateOfferNotifications(false, nullptr);
    StoreSlotTimes();
  } else if (!mainOffer) {
    return;
  }

  // Without minutes the end stays at the 0 set by ResetSlots, and the next Update closes what was
  // opened. 90 minutes from second 1000 give 1000 + 5400 = 6400.
  if (minutes > 0) {
    m_endSeconds = int64_t(now.seconds) + int64_t(minutes) * 60;
    m_endMicroseconds = now.microseconds;
    StoreSlotTimes();
  }
}

void COffersManager::RefreshOffers()
{
  if (m_storedEnd <= 0)
    return;
  STimeValue wall;
  GetWallClockTime(&wall);
  // Whole minutes, rounded down: 150 seconds left give 2, and less than a minute counts as over.
  const int64_t remaining = (m_storedEnd + GetClockShift() - wall.seconds) / 60;
  if (remaining <= 0)
    return;
  json root;
  if (!Platform::System::ParseBoundedJson(m_storedText, root) || !root.is_object())
    return;
  // Passing the same id twice marks the offer as known, so m_notificationShown isn't cleared.
  ApplyOffers(&root, int(remaining), m_storedId, m_storedId);
  Post(int(EUserEventType::OffersRefresh));
}

void COffersManager::Notify(int variant, std::initializer_list<int> flags)
{
  // The flags are set before the event goes out. The variant travels as the value, from which the
  // listener call can fetch the text anew.
  for (int flag : flags)
    m_notificationShown[size_t(flag)] = true;
  m_notification.m_text = GetNotificationText(variant);
  m_notification.m_iNotificationKind = Notification_Offer;
  m_notification.m_iValue = variant;
  Post(int(EUserEventType::ShowNotification), &m_notification);
}

void COffersManager::UpdateOfferNotifications(bool newOffer, const char* name)
{
  auto shown = [this](int flag) { return m_notificationShown[size_t(flag)]; };
  if (newOffer)
    m_notificationShown.fill(false);
  for (int slot = kApparatusSlot; slot <= kInteriorSlot; ++slot)
    if (IsSlotOpen(slot) && !shown(slot)) {
      m_notificationShown[size_t(slot)] = true;
      Post(int(EUserEventType::OfferOpened));
    }
  if (IsSlotOpen(kOccasionSlot) && !shown(kOccasionSlot)) {
    m_notificationShown[kOccasionSlot] = true;
    COfferArg arg(name ? name : "", kOccasionSlot);
    Post(int(EUserEventType::OfferOpened), &arg);
  }
  // The tests run from the strongest offer down, and the first match takes the turn. The
  // half-price and starter slots must precede the coins test, which is true for them too. A pop-up
  // goes out once per flag, but each branch posts OfferOpened again at every call.
  if (IsSlotOpen(kStarterPackSlot) || IsSlotOpen(kMainOfferSlot)) {
    const int flag = IsSlotOpen(kStarterPackSlot) ? kStarterPackSlot : kMainOfferSlot;
    if (!shown(flag))
      Notify(0, {flag});
    Post(int(EUserEventType::OfferOpened));
    m_bShowSpecialOffersDialog = HasOfferStateChanged();
  } else if (IsSlotOpen(kHalfPriceSlot)) {
    if (!shown(kHalfPriceSlot))
      Notify(1, {kHalfPriceSlot});
    Post(int(EUserEventType::OfferOpened));
    m_bShowSpecialOffersDialog = HasOfferStateChanged();
  } else if (HasCoinsBonusOffer()) {
    // Flags 0, 1 and 6 stand for coins alone, both and gems alone. The single ones also set 1, so
    // a coins pop-up keeps the combined one from following, and the combined one keeps both single
    // ones away.
    if (HasGemsBonusOffer()) {
      if (!shown(1))
        Notify(2, {1});
    } else if (!shown(0) && !shown(1)) {
      Notify(3, {0, 1});
    }
    Post(int(EUserEventType::OfferOpened));
    m_bShowSpecialOffersDialog = HasOfferStateChanged();
  } else if (HasGemsBonusOffer()) {
    if (!shown(6) && !shown(1))
      Notify(4, {6, 1});
    Post(int(EUserEventType::OfferOpened));
    m_bShowSpecialOffersDialog = HasOfferStateChanged();
  } else if (HasLocationOffer()) {
    if (IsSlotOpen(kLocation6Slot) && !shown(kLocation6Slot))
      Notify(5, {kLocation6Slot});
    if (IsSlotOpen(kLocation3Slot) && !shown(kLocation3Slot))
      Notify(6, {kLocation3Slot});
    if (IsSlotOpen(kLocation5Slot) && !shown(kLocation5Slot))
      Notify(7, {kLocation5Slot});
    Post(int(EUserEventType::OfferOpened));
  }
  if (m_pGameData)
    m_pGameData->SetSaveDirty();
}

void COffersManager::Update(float /*dt*/)
{
  STimeValue now;
  now.SetToGameTime();
  // The end second itself still belongs to the offer; the slots close from the next second on.
  if (m_endSeconds < now.seconds && !m_openedSlots.empty()) {
    // The list is moved out first, so a handler that opens a slot during the loop adds to a fresh
    // list and not to the one being walked.
    const std::vector<int> opened = std::move(m_openedSlots);
    m_openedSlots.clear();
    for (int slot : opened)
      if (!m_slots[size_t(slot)].closed) {
        m_slots[size_t(slot)].closed = true;
        // An ended interior offer takes nothing off the next visit's prices.
        if (slot == kInteriorSlot && m_pGameData)
          m_pGameData->m_iInteriorDiscount = 0;
        COfferArg arg("", slot);
        Post(int(EUserEventType::OfferTimeEnded), &arg);
      }
    DropOfferNotifications();
    StoreSlotTimes();
  }
  if (!m_bShowSpecialOffersDialog || !m_pGameData)
    return;
  IDialogManager* dialogs = m_pGameData->GetDialogManager();
  // The flag stays set while a dialog is open, so the request waits and is tried again at the next
  // update.
  if ((dialogs && dialogs->HasOpenDialogs()) || !m_pGameData->HasAppState(m_pGameData->m_iCurrentAppStateKind))
    return;
  if (CIntArrayInfoSaver* saver = m_pGameData->GetInfoSaver()) {
    // Recorded before the dialog is posted, so HasOfferStateChanged stays false until the slots or
    // the server version change.
    saver->SetPopupOfferValue(GetOpenSlotMask());
    IServerManager* server = m_pGameData->GetServerManager();
    saver->SetPopupServerValue(server ? server->GetLastOffersVersion() : 0);
  }
  CDialogArg dialog;
  dialog.m_iDialogId = EDialogID::SpecialOffers;
  Post(int(EUserEventType::ShowDialog), &dialog);
  m_bShowSpecialOffersDialog = false;
}

void COffersManager::KeepMainOffer()
{
  // The order of the list is the priority: with the half-price and occasion slots open, half price
  // is kept.
  int kept = -1;
  for (int slot : {kHalfPriceSlot, kStarterPackSlot, kMainOfferSlot, kOccasionSlot})
    if (IsSlotOpen(slot)) {
      kept = slot;
      break;
    }
  // ResetSlots sets the end to 0, so it is put aside and restored before OpenSlot, which writes it
  // to the save record.
  const int64_t endSeconds = m_endSeconds;
  const int32_t endMicroseconds = m_endMicroseconds;
  ResetSlots();
  m_endSeconds = endSeconds;
  m_endMicroseconds = endMicroseconds;
  OpenSlot(kept);
  // Needed when nothing was kept: OpenSlot(-1) returns without storing.
  StoreSlotTimes();
}

Ulmara::CString COffersManager::GetNotificationText(int variant)
{
  if (variant < 0 || variant >= int(std::size(kNotificationPhrases)) || !m_pGameData)
    return Ulmara::CString("");
  const SLoadedDictionary* dictionary = m_pGameData->GetMainDictionary();
  const char* text = dictionary ? dictionary->GetText(kNotificationPhrases[variant]) : nullptr;
  return Ulmara::CString(text ? text : "");
}

} // namespace Ovenfly
