#pragma once
#include <string>

namespace Ovenfly {

// The package version as "major.minor".
std::string GetAppVersion();
// The package version's build number as decimal text.
std::string GetAppBuildNumber();
// "major.minor.build", as the backend and wallet clients send it.
void GetAppVersionString(std::string& out);
// -1 when the build number text holds no digit.
int GetAppBuildNumberValue();
std::string GetStoreName();

} // namespace Ovenfly
