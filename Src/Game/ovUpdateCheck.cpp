/*
 * Carries the companion's answer to a dialog. The answer passes from CheckForUpdateNative to its
 * listener and on to OnUpdateCheckResult, which shows the question or, while the texts are
 * missing, sets a waiting flag that ShowWaitingUpdateQuestion acts on later.
 */
#include "Src/Game/ovUpdateCheck.h"

#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Game/ovStoreRating.h"

#include <atomic>

namespace Ovenfly {
namespace {

// The check usually answers before the map has loaded the game's texts.
std::atomic<bool> g_updateWaiting{false};

bool ShowUpdateQuestion()
{
  CGameData* game = g_pGameData;
  const SLoadedDictionary* dictionary = game ? game->GetMainDictionary() : nullptr;
  // False tells the callers to keep the question waiting.
  if (!dictionary || !dictionary->pDictionary)
    return false;
  ShowMessageDialog(dictionary->GetTextOrEmpty("UPDATE_AVAILABLE_TITLE"),
                    dictionary->GetTextOrEmpty("UPDATE_AVAILABLE_MESSAGE"), dictionary->GetTextOrEmpty("UPDATE_AVAILABLE_YES"),
                    dictionary->GetTextOrEmpty("UPDATE_AVAILABLE_NO"), OnUpdateDialogButton);
  return true;
}

} // namespace

void CheckForUpdateNative::SetListener(Ovenfly::ICheckForUpdate* listener)
{
  std::lock_guard hold(m_lock);
  m_listener = listener;
}

void CheckForUpdateNative::UpdateCheckResult(bool available)
{
  // Held through the call, so a listener detaching on another thread waits until the answer is
  // through. Being recursive, the lock also lets the listener detach from inside its own answer.
  std::lock_guard hold(m_lock);
  if (m_listener)
    m_listener->UpdateCheckResult(available);
}

void SampleCallbackClass::UpdateCheckResult(bool available) { OnUpdateCheckResult(available); }

std::unique_ptr<SampleCallbackClass> StartUpdateCheck()
{
  auto callback = std::make_unique<SampleCallbackClass>();
  callback->Hold(Platform::Companion::CheckForUpdate::Check(callback->GetNative()));
  return callback;
}

SampleCallbackClass::~SampleCallbackClass()
{
  m_check.reset();
  g_updateWaiting = false;
}

void OnUpdateCheckResult(bool available)
{
  if (available && !ShowUpdateQuestion())
    g_updateWaiting = true;
}

void ShowWaitingUpdateQuestion()
{
  // Taking the flag first shows the question once; if the texts are still missing, the flag goes
  // back up.
  if (g_updateWaiting.exchange(false) && !ShowUpdateQuestion())
    g_updateWaiting = true;
}

void OnUpdateDialogButton(bool first)
{
  if (first)
    QueuePendingCall(OpenStoreProductPageOrWarn);
}

} // namespace Ovenfly
