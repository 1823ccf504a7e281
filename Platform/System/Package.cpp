#include "Platform/System/Package.h"

#include <mutex>

namespace Platform::System {
namespace {
std::mutex g_mutex;
std::string g_familyName;
constexpr const char* kDefaultFamilyName = "SaucepanRush";
} // namespace

std::string GetPackageFamilyName()
{
  std::lock_guard lock(g_mutex);
  return g_familyName.empty() ? kDefaultFamilyName : g_familyName;
}

void SetPackageFamilyName(const std::string& name)
{
  std::lock_guard lock(g_mutex);
  g_familyName = name;
}

} // namespace Platform::System
