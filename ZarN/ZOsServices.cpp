/*
 * Passes messages, addresses and cursor changes on to the platform layer and keeps two flags for
 * other code to poll. The store pages are formatted as addresses and go through OpenUrl, so its
 * length check applies to them too. An exit request is only recorded here, and none of these
 * functions clears it again.
 */
#include "ZarN/ZOsServices.h"

#include "Platform/System/Cursor.h"
#include "Platform/System/Log.h"
#include "Platform/System/MessageBox.h"
#include "Platform/System/Package.h"
#include "Platform/System/UrlLauncher.h"

#include <atomic>
#include <cstdio>

namespace Zarn {
namespace {

std::atomic<bool> g_exitRequested{false};
std::atomic<bool> g_cursorVisible{true};

constexpr int kUrlCapacity = 4096; // UTF-16 units, terminator included

// UTF-16 units of UTF-8 text as the engine converts it: one per character.
size_t Utf16Length(const char* utf8)
{
  size_t units = 0;
  // Skips continuation bytes (10xxxxxx), so the pair 0xC3 0xA9 counts once.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p)
    if ((*p & 0xC0) != 0x80)
      ++units;
  return units;
}

void OpenStorePage(const char* format)
{
  char url[kUrlCapacity];
  std::snprintf(url, sizeof url, format, Platform::System::GetPackageFamilyName().c_str());
  OpenUrl(url);
}

} // namespace

bool ShowMessage(const char* text, const char* buttonLabel)
{
  return Platform::System::ShowMessageBox(nullptr, text, buttonLabel ? buttonLabel : "OK", nullptr) == 1;
}

void OpenUrl(const char* url)
{
  if (!url)
    return;
  // The capacity includes the terminator: 4095 units pass, 4096 do not.
  if (Utf16Length(url) >= kUrlCapacity) {
    Platform::System::Log("OpenUrl: address too long\n");
    return;
  }
  Platform::System::LaunchUrl(url);
}

void OpenStoreReviewPage() { OpenStorePage("ms-windows-store:REVIEW?PFN=%s"); }
void OpenStoreProductPage() { OpenStorePage("ms-windows-store:pdp?PFN=%s"); }

void SetCursorVisible(bool visible)
{
  g_cursorVisible.store(visible);
  Platform::System::ShowPointerCursor(visible);
}

bool IsCursorVisible() { return g_cursorVisible.load(); }

void ExitApplication() { g_exitRequested.store(true); }
bool IsExitRequested() { return g_exitRequested.load(); }

} // namespace Zarn
