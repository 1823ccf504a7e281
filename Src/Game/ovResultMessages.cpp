// The central object's result-message queue with its table in the save
// record, and the applying of cloud copies of the records.
#include "Src/Game/ovGameData.h"

#include "Platform/System/Log.h"
#include "Src/Currency/ovCurrencyManager.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"

#include <algorithm>
#include <cstring>

namespace Ovenfly {
namespace {

// Of all kinds, only this one has its third amount saved, and it goes into the info saver's
// cupcake group because a message entry holds just a state, coins and gems.
constexpr int kCupcakeRewardKind = 28;
constexpr int kCloudDeviceMessageKind = 24;

// Kinds that make no sense in a later run.
bool RestoredAtStart(int kind)
{
  // RestoreResultMessages clears entries of these kinds from the record instead of queueing them.
  for (int dropped : {3, 7, 8, 19, 22, 23})
    if (kind == dropped)
      return false;
  return true;
}

} // namespace

// A call for a kind already waiting adds its amounts to that message and takes over the new
// inLevel, while credit stays as first given. So 50 coins followed by 30 of the same kind wait as
// one message of 80. The pointer returned is the head of the queue, which need not be the message
// just queued.
SResultMessage* CGameData::QueueResultMessage(int kind, int coins, int gems, int third, bool inLevel, bool credit)
{
  CCurrencyManager* wallet = GetCurrencyManager();
  // The indicator is left alone when the wallet exists and is already waiting for a request.
  if (!wallet || !wallet->IsWaitingForRequest())
    SetBusyIndicator(true);
  auto same = std::find_if(m_resultMessages.begin(), m_resultMessages.end(),
                           [kind](const SResultMessage& message) { return message.kind == kind; });
  if (same != m_resultMessages.end()) {
    same->inLevel = inLevel;
    same->coins += coins;
    same->gems += gems;
    same->third += third;
    // Mirrored after the sums, because the record entry is overwritten with the totals and not
    // added to.
    MirrorResultMessage(*same);
  } else {
    SResultMessage message{kind, inLevel, credit, false, coins, gems, third};
    MirrorResultMessage(message);
    m_resultMessages.push_back(message);
  }
  return &m_resultMessages.front();
}

// Writes the message to the save so that RestoreResultMessages can queue it again in a later run.
// Without a save record it only loses its mark. A kind below 0 or from kResultMessageKinds up has
// no entry to index, so it lives in memory alone.
void CGameData::MirrorResultMessage(SResultMessage& message)
{
  if (!m_pSaveData) {
    message.marked = false;
    return;
  }
  if (message.kind < 0 || message.kind >= kResultMessageKinds)
    return;
  // A leaving or replayed level puts its level-start copy back; a credit
  // still to be shown must survive that.
  for (SSaveData* record : {m_pSaveData, GetLevelStartRecord()})
    if (record) {
      SResultMessageSave& entry = record->ResultMessage(message.kind);
      // 1 stands for a message still waiting. ClearResultMessage writes -1, and restoring skips
      // whatever is not above 0.
      entry.state = 1;
      entry.coins = message.coins;
      entry.gems = message.gems;
    }
  if (message.kind == kCupcakeRewardKind && m_pInfoSaver)
    m_pInfoSaver->CupcakeRewardGroup().Set(0, message.third);
  SetSaveDirty();
}

// Clears both records, so that a level putting its start copy back does not revive the message.
// The queue itself is not touched; the caller erases the message there.
void CGameData::ClearResultMessage(const SResultMessage& message)
{
  if (!m_pSaveData || message.kind < 0 || message.kind >= kResultMessageKinds)
    return;
  for (SSaveData* record : {m_pSaveData, GetLevelStartRecord()})
    if (record) {
      SResultMessageSave& entry = record->ResultMessage(message.kind);
      entry.state = -1;
      entry.coins = 0;
      entry.gems = 0;
    }
  if (message.kind == kCupcakeRewardKind && m_pInfoSaver)
    m_pInfoSaver->CupcakeRewardGroup().Set(0, 0);
  SetSaveDirty();
}

// Appends without looking for a message of the same kind, so a run over a queue that is already
// filled would double its entries.
void CGameData::RestoreResultMessages()
{
  if (!m_pSaveData)
    return;
  for (int kind = 0; kind < kResultMessageKinds; ++kind) {
    const SResultMessageSave& entry = m_pSaveData->ResultMessage(kind);
    if (entry.state <= 0)
      continue;
    // The entry stores no credit flag, so it is derived: 0 coins and 5 gems give a credit, two
    // zeros a plain notice.
    SResultMessage message{kind, false, entry.coins > 0 || entry.gems > 0, false, entry.coins, entry.gems, 0};
    if (!RestoredAtStart(kind)) {
      ClearResultMessage(message);
      continue;
    }
    if (kind == kCupcakeRewardKind)
      message.third = GetPendingCupcakeReward();
    m_resultMessages.push_back(message);
  }
}

// Puts a cloud copy in place of a live record: index 1 is the tutorial record, 0 the game record.
// The size must match exactly, since the bytes go straight into the struct. The tutorial record is
// replaced whole and returns at once; the merging and the manager refresh below belong to the game
// record.
bool CGameData::ApplyCloudSave(const void* copy, size_t size, int index)
{
  if (index == 1) {
    if (!m_pTutorialsSaveData || !copy || size != kTutorialsSaveDataSize) {
      Platform::System::LogTagged("GameData", "cloud copy of the tutorial record refused: %zu bytes", size);
      return false;
    }
    std::memcpy(m_pTutorialsSaveData, copy, size);
    return true;
  }
  if (index != 0 || !m_pSaveData || !copy || size != kSaveDataSize) {
    Platform::System::LogTagged("GameData", "cloud copy %d of the game record refused: %zu bytes", index, size);
    return false;
  }

  // What belongs to this device survives the copy.
  SSaveData& data = *m_pSaveData;
  const STimeValue lastVisit = data.lastDailyVisit;
  const int32_t days = data.consecutiveDays;
  const uint8_t twoWeeksArmed = data.twoWeeksArmed;
  const int32_t twoWeeks[2] = {*data.Word(68836), *data.Word(68837)};
  const STimeValue lastSuspension = data.lastSuspension;
  const int32_t language = data.language;
  const uint8_t languageChosen = data.languageChosen;
  const int32_t welcome[2] = {*data.Word(68834), *data.Word(68835)};
  int32_t challenge[kLocationCount][2];
  for (int i = 0; i < kLocationCount; ++i) {
    challenge[i][0] = data.locations[i].challengeAvailable;
    challenge[i][1] = data.locations[i].challengeWords[0];
  }
  const int32_t popupOffer = m_pInfoSaver ? m_pInfoSaver->GetPopupOfferValue() : 0;
  const int32_t popupServer = m_pInfoSaver ? m_pInfoSaver->GetPopupServerValue() : 0;
  // This device's store purchases, whatever another device credited.
  uint8_t credited[sizeof data.creditedPurchases];
  std::memcpy(credited, data.creditedPurchases, sizeof credited);

  // This replaces the whole record, so a value that must stay has to be read above and written
  // back below. A new device-bound field needs both halves.
  std::memcpy(&data, copy, size);
  std::memcpy(data.creditedPurchases, credited, sizeof credited);

  if (m_pInfoSaver) {
    m_pInfoSaver->SetPopupOfferValue(popupOffer);
    m_pInfoSaver->SetPopupServerValue(popupServer);
  }
  data.lastDailyVisit = lastVisit;
  data.consecutiveDays = days;
  data.twoWeeksArmed = twoWeeksArmed;
  *data.Word(68836) = twoWeeks[0];
  *data.Word(68837) = twoWeeks[1];
  data.lastSuspension = lastSuspension;
  data.language = language;
  data.languageChosen = languageChosen;
  *data.Word(68834) = welcome[0];
  *data.Word(68835) = welcome[1];
  for (int i = 0; i < kLocationCount; ++i) {
    data.locations[i].challengeAvailable = challenge[i][0];
    data.locations[i].challengeWords[0] = challenge[i][1];
  }
  data.pendingLevelUps = 0;
  data.keptStateWord = -1;

  // The map screen follows the state this device is in, not the one stored in the copy.
  if (HasAppState(m_iCurrentAppStateKind))
    data.mapScreenKind = m_iCurrentAppStateKind;
  auto device = std::find_if(m_resultMessages.begin(), m_resultMessages.end(),
                             [](const SResultMessage& message) { return message.kind == kCloudDeviceMessageKind; });
  if (device != m_resultMessages.end()) {
    // Runs after the copy, so the entry is cleared in the new data, and before the erase, which
    // ends the element the iterator points to.
    ClearResultMessage(*device);
    m_resultMessages.erase(device);
  }
  ApplyLevelAndVolumes();
  m_pendingLevelUps.clear();
  data.resetMarker = 1;
  ClampStoredBalances();
  SetSaveDirty();

  // The managers are refreshed only once the kept fields are back and the balances clamped, so
  // they read the merged record. Load skips machines it already holds, so running it again adds no
  // doubles.
  if (m_bInitialised) {
    if (m_pSpecialOfferMachines)
      for (const SLocation& location : m_locations)
        m_pSpecialOfferMachines->Load(location.Nr);
    if (m_pOffersManager && (m_pOffersManager->HasLocationOffer() || m_pOffersManager->HasPendingOffer()))
      m_pOffersManager->Refresh();
    if (m_pHUD)
      m_pHUD->RefreshBalances();
    if (m_pTutorialsManager)
      m_pTutorialsManager->SyncCompletedTutorials();
    if (m_pDialogManager)
      m_pDialogManager->ResetSlotMachineDialog();
    if (m_pAchievementManager)
      m_pAchievementManager->RecheckFromSave();
    if (m_pChallengeManager)
      m_pChallengeManager->Refresh();
  }

  if (m_pInfoSaver) {
    SInfoValuePair& flags = m_pInfoSaver->FlagWordGroup();
    // Only bit 0 is raised; the other flags in the word keep their values.
    flags.Set(CIntArrayInfoSaver::kFlagWordIndex, flags.Get(CIntArrayInfoSaver::kFlagWordIndex) | 1);
  }
  if (m_pServerManager)
    m_pServerManager->OnCloudSaveApplied();
  return true;
}

} // namespace Ovenfly
