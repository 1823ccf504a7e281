/*
 * Answers the package's family name and version, each a built-in value unless a setter has
 * replaced it; one mutex guards both.
 */
#include "Platform/System/Package.h"

#include <mutex>

namespace Platform::System {
namespace {
std::mutex g_packageMutex;
std::string g_familyName;
constexpr const char* kDefaultFamilyName = "SaucepanRush";
bool g_versionSet = false;
SPackageVersion g_version;
} // namespace

std::string GetPackageFamilyName()
{
  std::lock_guard lock(g_packageMutex);
  // The result is a copy made under the lock, so a later SetPackageFamilyName does not touch it.
  return g_familyName.empty() ? kDefaultFamilyName : g_familyName;
}

void SetPackageFamilyName(const std::string& name)
{
  std::lock_guard lock(g_packageMutex);
  g_familyName = name;
}

SPackageVersion GetPackageVersion()
{
  std::lock_guard lock(g_packageMutex);
  if (g_versionSet)
    return g_version;
  return {SR_VERSION_MAJOR, SR_VERSION_MINOR, SR_BUILD_NUMBER, SR_REVISION_NUMBER};
}

void SetPackageVersion(const SPackageVersion* version)
{
  std::lock_guard lock(g_packageMutex);
  // Null only clears the flag; the old g_version stays behind but is not returned.
  g_versionSet = version != nullptr;
  if (version)
    g_version = *version;
}

} // namespace Platform::System
