// The full progress reset: the record back to its defaults, a few settings
// of this device and account kept, the tutorials from the start.
#include "Src/Game/ovGameData.h"

#include "Framework/Core/Saves/ulSaveModule.h"
#include "Src/Game/ovEventArgs.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Src/Save/ovInfoSaver.h"
#include "Src/Save/ovSaveData.h"
#include "Src/Save/ovSaveDataView.h"

#include <cstring>

namespace Ovenfly {
namespace {

constexpr int kMapMarkerIntroduced = 35;
constexpr int kSelectionCommandSaved = 12;

// Info words that belong to the device and the account rather than to the
// progress: the offers pop-up times, the server's merchandise entry, the
// first-purchase mark, the wallet's flags and log-in value. The store
// purchases credited stay marked, or one still open would be granted again.
struct SKeptInfoWord {
  int group;
  size_t index;
};
constexpr SKeptInfoWord kKeptInfoWords[] = {{1, 40}, {1, 41}, {2, 0}, {2, 1}, {5, 1},
                                            {15, 0}, {15, 1}, {15, 4}, {13, 0}};

struct SKeptValues {
  char prices[sizeof(SSaveData::coinPackPrices) + sizeof(SSaveData::gemPackPrices)];
  int32_t stateWord;
  int32_t challenge[kLocationCount][3];
  int32_t info[std::size(kKeptInfoWords)];
  uint8_t credited[sizeof(SSaveData::creditedPurchases)];
};

void Keep(SSaveData& data, CIntArrayInfoSaver* saver, SKeptValues& kept)
{
  std::memcpy(kept.prices, data.coinPackPrices, sizeof kept.prices);
  kept.stateWord = data.keptStateWord;
  std::memcpy(kept.credited, data.creditedPurchases, sizeof kept.credited);
  for (int i = 0; i < kLocationCount; ++i) {
    kept.challenge[i][0] = data.locations[i].challengeAvailable;
    kept.challenge[i][1] = data.locations[i].challengeWords[0];
    kept.challenge[i][2] = data.locations[i].challengeWords[1];
  }
  for (size_t i = 0; saver && i < std::size(kKeptInfoWords); ++i)
    kept.info[i] = saver->Group(kKeptInfoWords[i].group).Get(kKeptInfoWords[i].index);
}

void WriteBack(SSaveData& data, CIntArrayInfoSaver* saver, const SKeptValues& kept)
{
  std::memcpy(data.coinPackPrices, kept.prices, sizeof kept.prices);
  data.keptStateWord = kept.stateWord;
  std::memcpy(data.creditedPurchases, kept.credited, sizeof kept.credited);
  for (int i = 0; i < kLocationCount; ++i) {
    data.locations[i].challengeAvailable = kept.challenge[i][0];
    data.locations[i].challengeWords[0] = kept.challenge[i][1];
    data.locations[i].challengeWords[1] = kept.challenge[i][2];
  }
  for (size_t i = 0; saver && i < std::size(kKeptInfoWords); ++i)
    saver->Group(kKeptInfoWords[i].group).Set(kKeptInfoWords[i].index, kept.info[i]);
}

static_assert(offsetof(SSaveData, coinPackPrices) == 260850);
static_assert(offsetof(SSaveData, gemPackPrices) == offsetof(SSaveData, coinPackPrices) + 256);

} // namespace

void CGameData::RequestProgressReset()
{
  m_bProgressResetPending = true;
  m_bSaveHold = false;
  CDialogArg arg;
  arg.m_iStateId = RestaurantSelection;
  arg.m_bFlag = true;
  Post(int(EUserEventType::ShowAppState), &arg);
}

bool CGameData::PerformProgressReset()
{
  if (!m_bProgressResetPending || m_iCurrentAppStateKind != RestaurantSelection)
    return false;
  m_bProgressResetPending = false;
  if (m_pDialogManager)
    m_pDialogManager->CloseAllDialogs(true, false);

  // The kept values only mean something with a record the reset rewrites.
  const bool withRecord = m_pSaveData && m_pSaveModule;
  SKeptValues kept{};
  if (withRecord)
    Keep(*m_pSaveData, m_pInfoSaver, kept);
  if (m_pTutorialsSaveData) {
    CTutorialsDataIniter tutorials;
    tutorials.SetData(m_pTutorialsSaveData);
    tutorials.Init();
  }
  if (withRecord) {
    CDataIniter initer;
    initer.SetData(m_pSaveData);
    initer.Init();
    ResetProgressState();
    if (m_pHUD)
      m_pHUD->RefreshBalances();
  }

  if (m_bSaveHold) {
    // Saved at once, so the kept values must be in the record first.
    m_bSaveHold = false;
    if (withRecord)
      WriteBack(*m_pSaveData, m_pInfoSaver, kept);
    SaveNow();
    if (SAppStateEntry* selection = GetAppStateEntry(RestaurantSelection))
      if (auto* screen = dynamic_cast<IAppStateScreen*>(selection->state))
        screen->Command(kSelectionCommandSaved);
    return true;
  }

  if (withRecord) {
    WriteBack(*m_pSaveData, m_pInfoSaver, kept);
    m_pSaveData->mapMarker = kMapMarkerIntroduced;
    StepXPCursors(m_pSaveData->xpLevel + 1);
  }
  ApplySoundVolume();

  if (m_pFacebook)
    m_pFacebook->ResetCompanion();
  if (m_pSaveData)
    m_pSaveData->resetMarker = 1;
  // The daily welcome is decided again for the fresh record.
  m_bWelcomePending = false;
  m_bWelcomeTested = false;
  if (m_pOffersManager)
    m_pOffersManager->Refresh();
  if (m_pTutorialsManager)
    m_pTutorialsManager->LoadAllTutorials(true);
  DetectAndApplyLanguage();
  if (m_pLoadingScreen)
    m_pLoadingScreen->Refresh();

  Post(int(EUserEventType::OffersRefresh));
  Post(int(EUserEventType::ICloudSaveLoaded));
  if (SAppStateEntry* selection = GetAppStateEntry(RestaurantSelection))
    if (auto* screen = dynamic_cast<IAppStateScreen*>(selection->state))
      screen->Refresh();
  m_iConsecutiveDays = 0;
  CDialogArg loaded;
  loaded.m_iStateId = RestaurantSelection;
  Post(int(EUserEventType::AppStateLoaded), &loaded);

  ApplyMusicSetting();
  if (m_pDialogManager)
    m_pDialogManager->ResetSlotMachineDialog();
  if (m_pNotificationManager)
    m_pNotificationManager->Clear();
  if (m_pChallengeManager)
    m_pChallengeManager->UpdateState();
  if (m_pSaveModule)
    SaveNow();
  ClearSaveDirty();
  if (m_pServerManager)
    m_pServerManager->ResetWallet();
  if (RVSWrapper::RVSManager* wrapper = RVSWrapper::GetGameBackend())
    wrapper->ResetOfferStates();
  return true;
}

} // namespace Ovenfly
