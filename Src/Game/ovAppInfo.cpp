#include "Src/Game/ovAppInfo.h"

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

void GetAppVersionString(std::string& out)
{
  FormatString(out, "%s.%s", GetAppVersion().c_str(), GetAppBuildNumber().c_str());
}

int GetAppBuildNumberValue() { return ParseIntOrMinusOne(GetAppBuildNumber().c_str()); }

std::string GetStoreName() { return "winstore"; }

} // namespace Ovenfly
