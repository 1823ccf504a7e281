#pragma once
#include <string>

namespace Platform::System {

// The installed package's family name, which store addresses carry.
std::string GetPackageFamilyName();
// Set from the application's settings; empty returns to the built-in name.
void SetPackageFamilyName(const std::string& name);

// The package version, set by the build (SR_VERSION_MAJOR, SR_VERSION_MINOR,
// SR_BUILD_NUMBER, SR_REVISION_NUMBER).
struct SPackageVersion {
  int major = 0;
  int minor = 0;
  int build = 0;
  int revision = 0;
};
SPackageVersion GetPackageVersion();
// Tests stand in another version; null returns to the built one.
void SetPackageVersion(const SPackageVersion* version);

} // namespace Platform::System
