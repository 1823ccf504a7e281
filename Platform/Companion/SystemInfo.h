#pragma once
#include <string>

// Stand-in for the companion component's system information: empty texts
// where the machine does not tell.
namespace Platform::Companion::SystemInfo {

// The product name the firmware gives (DMI).
std::string GetDeviceModel();
// The distribution's name and version from os-release.
std::string GetOperatingSystem();

// The PRETTY_NAME of an os-release text, else its NAME, unquoted.
std::string ParseOsRelease(const std::string& text);

} // namespace Platform::Companion::SystemInfo
