/*
 * Wraps the platform's local settings as string pairs. Storing and removing turn an empty key away
 * before the platform is called, while reading passes it on. GetStoredValues reads key by key, so
 * a repeated key gives a repeated value.
 */
#include "Src/Game/ovLocalSettings.h"

#include "Platform/System/LocalSettings.h"

namespace Ovenfly {

void SetStoredValue(const std::string& key, const std::string& value)
{
  if (!key.empty())
    Platform::System::StoreLocalValue(key, value);
}

std::string GetStoredValue(const std::string& key) { return Platform::System::ReadLocalValue(key); }

std::vector<std::string> GetStoredValues(const std::vector<std::string>& keys)
{
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const std::string& key : keys)
    values.push_back(GetStoredValue(key));
  return values;
}

void RemoveStoredValue(const std::string& key)
{
  if (!key.empty())
    Platform::System::RemoveLocalValue(key);
}

std::string ReadLastOfferPopupPriority() { return GetStoredValue("LastOfferPopupShownPriority"); }

} // namespace Ovenfly
