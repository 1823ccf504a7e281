#include "Platform/Companion/Parameters.h"

#include <mutex>

namespace Platform::Companion::Parameters {
namespace {

std::mutex g_parametersMutex;
std::vector<Property> g_properties;

} // namespace

void SetText(int id, const std::string& value)
{
  std::lock_guard lock(g_parametersMutex);
  g_properties.push_back({id, true, value, 0});
}

void SetInteger(int id, int value)
{
  std::lock_guard lock(g_parametersMutex);
  g_properties.push_back({id, false, {}, value});
}

void Reset()
{
  std::lock_guard lock(g_parametersMutex);
  g_properties.clear();
}

std::vector<Property> GetProperties()
{
  std::lock_guard lock(g_parametersMutex);
  return g_properties;
}

} // namespace Platform::Companion::Parameters
