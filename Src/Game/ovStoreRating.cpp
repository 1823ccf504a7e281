#include "Src/Game/ovStoreRating.h"

#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZOsServices.h"

#include <atomic>

namespace Ovenfly {
namespace {

constexpr int kRatingThanksMessage = 3;
constexpr int kNoInternetMessage = 7;

// The activation that follows the store's review page comes back before the
// player could have written one.
std::atomic<bool> g_skipReview{true};

// Offline nothing opens and the player hears why.
bool WarnWhenOffline(CGameData& game)
{
  if (IsInternetAvailable())
    return false;
  game.QueueResultMessage(kNoInternetMessage, 0, 0, 1, false, true);
  return true;
}

} // namespace

void OnRateDialogButton(bool first)
{
  if (first)
    QueuePendingCall(OpenStoreReviewPageOrWarn);
}

void OpenStoreReviewPageOrWarn()
{
  CGameData* game = g_pGameData;
  if (!game || WarnWhenOffline(*game))
    return;
  if (SSaveData* save = game->GetSaveData()) {
    save->ratingRewardPending = 1;
    game->SetSaveDirty();
  }
  Zarn::OpenStoreReviewPage();
}

void GrantReviewReward()
{
  CGameData* game = g_pGameData;
  SSaveData* save = game ? game->GetSaveData() : nullptr;
  if (!save || save->ratingRewardPending == 0)
    return;
  if (g_skipReview.exchange(false))
    return;
  game->ClearRateRewardPending();
  save->ratingRewardPending = 0;
  save->rateUsLeft = 0;
  // Unsaved, the next start would find the review still pending.
  game->SetSaveDirty();
  game->QueueResultMessage(kRatingThanksMessage, 0, 0, 1, false, true);
}

void OpenStoreProductPageOrWarn()
{
  CGameData* game = g_pGameData;
  if (!game || WarnWhenOffline(*game))
    return;
  Zarn::OpenStoreProductPage();
}

void ResetReviewSkipForTests() { g_skipReview = true; }

} // namespace Ovenfly
