/*
 * Turns the package version into the texts the game shows or sends, and reads the device's texts
 * from the companion with the device information as second choice. Each call asks the platform
 * again; nothing is cached here.
 */
#include "Src/Game/ovAppInfo.h"

#include "Platform/Companion/SystemInfo.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/DeviceInfo.h"
#include "Platform/System/Package.h"
#include "Src/Game/ovFormat.h"

namespace Ovenfly {

std::string GetAppVersion()
{
  const Platform::System::SPackageVersion version = Platform::System::GetPackageVersion();
  std::string text;
  FormatString(text, "%d.%d", version.major, version.minor);
  return text;
}

std::string GetAppBuildNumber() { return std::to_string(Platform::System::GetPackageVersion().build); }

std::string GetAppRevisionNumber() { return std::to_string(Platform::System::GetPackageVersion().revision); }

void GetAppVersionString(std::string& out)
{
  // Version 2.7 with build 15 gives "2.7.15". The temporary strings live until the call returns,
  // so their c_str pointers stay valid for the formatting.
  FormatString(out, "%s.%s", GetAppVersion().c_str(), GetAppBuildNumber().c_str());
}

int GetAppBuildNumberValue() { return ParseIntOrMinusOne(GetAppBuildNumber().c_str()); }

std::string GetStoreName() { return "winstore"; }

std::string GetOperatingSystemName()
{
  const std::string name = Platform::Companion::SystemInfo::GetOperatingSystem();
  // The device information is asked only when the companion's text is empty.
  return name.empty() ? Platform::System::GetDeviceOperatingSystem() : name;
}

std::string GetDeviceModelName()
{
  const std::string model = Platform::Companion::SystemInfo::GetDeviceModel();
  return model.empty() ? Platform::System::GetSystemManufacturer() : model;
}

std::string GetCompanionIdentityText() { return Platform::Companion::Utils::GetIdentityText(); }

std::vector<int> GetPreferredLanguageIds()
{
  const std::vector<Zarn::ELanguage> ids = Zarn::GetPreferredLanguageIds();
  // Copies the ids one for one as plain ints, keeping the order of preference.
  return std::vector<int>(ids.begin(), ids.end());
}

} // namespace Ovenfly
