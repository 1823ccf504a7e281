#include "Src/Game/ovWebPages.h"

#include "Platform/System/Log.h"
#include "Platform/System/OnlineSettings.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPlatformBridges.h"
#include "ZarN/ZOsServices.h"

namespace Ovenfly {

namespace {

constexpr int kNoInternetMessage = 7;

} // namespace

bool OpenWebPage(const std::string& address, const char* tag)
{
  // A settings file could name any scheme; the launcher gets web pages only.
  if (address.rfind("https://", 0) != 0) {
    Platform::System::LogTagged(tag, "No web address of the page is set; none opened");
    return false;
  }
  Zarn::OpenUrl(address.c_str());
  return true;
}

void OpenStorePageOrWarn()
{
  if (!IsInternetAvailable()) {
    if (g_pGameData)
      g_pGameData->QueueResultMessage(kNoInternetMessage, 0, 0, 1, false, true);
    return;
  }
  OpenWebPage(Platform::System::GetOnlineSettings().storePageAddress, "Store");
}

} // namespace Ovenfly
