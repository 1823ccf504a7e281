#include "Src/Game/ovPlatformBridges.h"

#include "Platform/Companion/LocalNotifications.h"
#include "Platform/System/BusyIndicator.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/MessageBox.h"
#include "Src/Game/ovGameData.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {

void SetBusyIndicator(bool busy)
{
  Platform::System::SetBusyIndicator(busy);
  if (g_pGameData && g_pGameData->IsInitialised())
    g_pGameData->SetUIActive(!busy);
}

bool IsInternetAvailable() { return Platform::System::IsInternetAvailable(); }

void ScheduleLocalNotification(const char* title, double delaySeconds, const char* body)
{
  Platform::Companion::ScheduleLocalNotification(title ? title : "", delaySeconds, body ? body : "");
}

namespace {
std::function<void()> s_pageStartCall;
}

void SetPageStartCall(std::function<void()> call) { s_pageStartCall = std::move(call); }

void PostPageStartCall()
{
  std::function<void()> call = std::move(s_pageStartCall);
  s_pageStartCall = nullptr;
  if (call)
    call();
}

void PostCompanionUtilityCall() { Platform::Companion::ClearScheduledNotifications(); }

void NotifyCompanionResumed() { Platform::Companion::NotifyResumed(); }

std::vector<int> GetPreferredLanguageIds()
{
  const std::vector<Zarn::ELanguage> ids = Zarn::GetPreferredLanguageIds();
  return std::vector<int>(ids.begin(), ids.end());
}

void FollowWindowVisibility(bool visible)
{
  CGameData* game = g_pGameData;
  if (!game || !game->IsInitialised() || visible == game->IsAppActive())
    return;
  if (visible)
    game->OnResume();
  else
    game->OnSuspend();
}

void ShowMessageDialog(const char* title, const char* text, const char* button1, const char* button2)
{
  Platform::System::ShowMessageBox(title ? title : "", text ? text : "", button1, button2);
}

} // namespace Ovenfly
