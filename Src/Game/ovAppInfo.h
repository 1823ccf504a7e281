#pragma once
#include <string>
#include <vector>

#include "ZarN/ZLanguage.h"

namespace Ovenfly {

// The package version as "major.minor".
std::string GetAppVersion();
// The package version's build and revision numbers as decimal text.
std::string GetAppBuildNumber();
std::string GetAppRevisionNumber();
// "major.minor.build", as the backend and wallet clients send it.
void GetAppVersionString(std::string& out);
// -1 when the build number text holds no digit.
int GetAppBuildNumberValue();
std::string GetStoreName();

// The companion's texts, else the device information's (UTF-8).
std::string GetOperatingSystemName();
std::string GetDeviceModelName();
// Made once and kept across runs; empty when it cannot be kept.
std::string GetCompanionIdentityText();

// The engine's language id of a language tag; 23 for a language the game
// does not have.
using Zarn::LanguageIdFromLocale;
// The ids of the user's preferred languages in their order, those the game
// does not have left out.
std::vector<int> GetPreferredLanguageIds();

} // namespace Ovenfly
