/*
 * Carries social-network work between the UI thread and the game. Login and refresh are posted to
 * the UI thread, and the login's outcome comes back through the poll, not through the call. The
 * poll passes a login result to the helper and a follow result to the exit dialog.
 */
#include "Src/Game/ovSocialBridges.h"

#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/Twitter.h"
#include "Src/Game/ovDialogIDs.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

// RestoreResultMessages drops this kind, so the error is not shown again in a later run.
constexpr int kFollowErrorMessage = 8;

IFollowAnswerDialog* FollowAnswerDialog(CGameData& game)
{
  IDialogManager* dialogs = game.GetDialogManager();
  // Null when there is no dialog manager, no such dialog, or one without the follow interface.
  return dialogs ? dynamic_cast<IFollowAnswerDialog*>(dialogs->FindDialog(int(EDialogID::Exit))) : nullptr;
}

void TakeLoginResult()
{
  namespace Facebook = Platform::Companion::Facebook;
  const int result = Facebook::TakeLoginResult();
  CGameData* game = g_pGameData;
  if (!game || (result != Facebook::kLoginSucceeded && result != Facebook::kLoginCancelled))
    return;
  IFacebookHelper* helper = game->GetFacebookHelper();
  if (result == Facebook::kLoginSucceeded) {
    if (!helper) {
      // A success that comes before the helper exists is remembered on the game object.
      game->SetFacebookLoginPending(true);
      return;
    }
    helper->OnLoginSucceeded();
    helper->TellLoginSucceeded();
  } else if (helper) {
    helper->TellLoginFailed(kLoginCanceled);
  }
}

void TakeFollowResult()
{
  namespace Twitter = Platform::Companion::Twitter;
  const int result = Twitter::TakeResult();
  CGameData* game = g_pGameData;
  IFollowAnswerDialog* dialog = game ? FollowAnswerDialog(*game) : nullptr;
  if (!dialog)
    return;
  // An error still marks the follow as answered, but only a completed follow brings the reward.
  if (result == Twitter::kError) {
    dialog->SetFollowAnswered();
    game->QueueResultMessage(kFollowErrorMessage, 0, 0, 0, true, true);
  } else if (result == Twitter::kFollowed) {
    dialog->GrantFollowReward();
  }
}

} // namespace

void RunPendingSocialAction()
{
  CGameData* game = g_pGameData;
  const SSaveData* save = game ? game->GetSaveData() : nullptr;
  IFacebookHelper* helper = game ? game->GetFacebookHelper() : nullptr;
  if (save && helper && save->socialPageFollowed != 0)
    helper->ProcessPendingAction();
}

void PostFacebookLogin() { RunOnUiThread(Platform::Companion::Facebook::Login); }

void PostFacebookRefresh() { RunOnUiThread(Platform::Companion::Facebook::RefreshSession); }

// Callers get their own copy, so no process-wide buffer is kept.
std::string GetFacebookUserId() { return Platform::Companion::Facebook::GetUserId(); }

void PollSocialResults()
{
  TakeLoginResult();
  TakeFollowResult();
}

} // namespace Ovenfly
