#include "Src/Game/ovPlatformBridges.h"

#include "Platform/Companion/AdSystem.h"
#include "Platform/Companion/LocalNotifications.h"
#include "Platform/Companion/Registry.h"
#include "Platform/Companion/Utils.h"
#include "Platform/Gfx/Presenter.h"
#include "Platform/System/BusyIndicator.h"
#include "Platform/System/Clipboard.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/MessageBox.h"
#include "Platform/System/OnlineSettings.h"
#include "Platform/Window/UiDispatcher.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovSocialBridges.h"
#include "Src/Game/ovStoreRating.h"
#include "Src/Game/ovSubscriptionMail.h"
#include "ZarN/ZRenderDevice.h"

#include <mutex>
#include <string>

namespace Ovenfly {
namespace {

constexpr int kWindowHintWidth = 500;

std::mutex g_bridgesLock;
std::weak_ptr<Platform::Window::UiDispatcher> g_ui;
std::function<void()> g_startupClosing;

std::shared_ptr<Platform::Window::UiDispatcher> Dispatcher()
{
  std::lock_guard<std::mutex> hold(g_bridgesLock);
  return g_ui.lock();
}

// The window keeps the desktop's shape at the hint's width. The presenter
// the page installed on this thread tells the desktop's size, as it tells
// the device; without one there is no window to size.
void ApplyWindowSizeHint()
{
  int outputWidth = 0, outputHeight = 0;
  if (const Platform::Gfx::Presenter* presenter = Zarn::g_Device.presenter)
    presenter->OutputSize(outputWidth, outputHeight);
  if (outputWidth <= 0 || outputHeight <= 0)
    return;
  const float ratio = float(outputHeight) / float(outputWidth);
  Platform::Companion::Utils::SetWindowSizeHint(kWindowHintWidth, int(ratio * float(kWindowHintWidth)));
  Platform::Companion::Utils::ApplyViewSettings();
}

} // namespace

void RunOnUiThread(std::function<void()> step)
{
  if (auto ui = Dispatcher())
    ui->Post(std::move(step));
  else
    step();
}

void SetUiDispatcher(std::weak_ptr<Platform::Window::UiDispatcher> ui)
{
  std::lock_guard<std::mutex> hold(g_bridgesLock);
  g_ui = std::move(ui);
}

void InitPlatformServices()
{
  // Held from start-up to exit: storage and identity, and the two social
  // networks whose answers the frame's poll collects.
  for (const char* name : {"OvenflyCSharp.Utils", "OvenflyCSharp.Facebook", "OvenflyCSharp.Twitter"})
    Platform::Companion::ActivateClass(name);
  RunOnUiThread(ApplyWindowSizeHint);
  Platform::Companion::AdSystem::Prepare(-1);
  Platform::Companion::AdSystem::Start();
}

void OnWindowShown()
{
  QueuePendingCall([] { FollowWindowVisibility(true); });
  Platform::Companion::AdSystem::OnAppShown();
}

void OnWindowHidden()
{
  QueuePendingCall([] { FollowWindowVisibility(false); });
  Platform::Companion::AdSystem::OnAppHidden();
}

void FollowWindowVisibility(bool visible)
{
  CGameData* game = g_pGameData;
  if (!game || !game->IsInitialised() || visible == game->IsAppActive())
    return;
  if (visible)
    game->OnEnterForeground();
  else
    game->OnEnterBackground();
}

void SetBusyIndicator(bool busy)
{
  RunOnUiThread([busy] { Platform::System::SetBusyIndicator(busy); });
  if (g_pGameData && g_pGameData->IsInitialised())
    g_pGameData->SetUIActive(!busy);
}

void SetStartupElement(std::function<void()> closing)
{
  std::lock_guard<std::mutex> hold(g_bridgesLock);
  g_startupClosing = std::move(closing);
}

void DismissStartupElement()
{
  RunOnUiThread([] {
    std::function<void()> closing;
    {
      std::lock_guard<std::mutex> hold(g_bridgesLock);
      closing.swap(g_startupClosing);
    }
    if (closing)
      closing();
  });
}

void ScheduleLocalNotification(const char* title, double delaySeconds, const char* body)
{
  Platform::Companion::ScheduleLocalNotification(title ? title : "", delaySeconds, body ? body : "");
}

void ClearScheduledNotifications()
{
  RunOnUiThread([] { Platform::Companion::ClearScheduledNotifications(); });
}

void NotifyCompanionResumed() { Platform::Companion::NotifyResumed(); }

void CopyTextToClipboard(const char* utf8)
{
  std::function<void()> copy = [text = std::string(utf8 ? utf8 : "")] { Platform::System::SetClipboardText(text); };
  auto ui = Dispatcher();
  if (!ui)
    copy();
  else if (ui->IsUiThread())
    ui->Post(std::move(copy));
  else
    ui->PostAndWait(std::move(copy));
}

void ShowMessageDialog(const char* title, const char* text, const char* button1, const char* button2,
                       MessageDialogCallback callback)
{
  const std::string second = button2 ? button2 : "";
  const bool twoButtons = !second.empty();
  // The answer comes on the UI thread; the game hears of it on its own.
  Platform::System::ShowMessageBoxAsync(title && *title ? title : nullptr, text ? text : "", button1 ? button1 : "OK",
                                        twoButtons ? second.c_str() : nullptr, [callback, twoButtons](int answer) {
                                          // Dismissing picks the cancel command, the second one.
                                          const bool first = answer == 1 || !twoButtons;
                                          if (callback)
                                            QueuePendingCall([callback, first] { callback(first); });
                                        });
}

void OnWindowActivationChanged()
{
  QueuePendingCall(RunPendingSocialAction);
  QueuePendingCall(GrantReviewReward);
  QueueSubscriptionConfirmation();
}

bool IsInternetAvailable()
{
  const auto profile = Platform::System::GetInternetConnectionProfile();
  return profile && profile->level == Platform::System::NetworkConnectivityLevel::InternetAccess;
}

bool IsNetworkAvailable() { return Platform::System::GetOnlineSettings().networkAvailable || IsInternetAvailable(); }

} // namespace Ovenfly
