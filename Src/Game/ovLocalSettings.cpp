#include "Src/Game/ovLocalSettings.h"

#include "Platform/System/LocalSettings.h"

namespace Ovenfly {

void StoreLocalSetting(const std::string& key, const std::string& value)
{
  if (!key.empty())
    Platform::System::StoreLocalValue(key, value);
}

std::string ReadLocalSetting(const std::string& key) { return Platform::System::ReadLocalValue(key); }

std::vector<std::string> ReadLocalSettings(const std::vector<std::string>& keys)
{
  std::vector<std::string> values;
  values.reserve(keys.size());
  for (const std::string& key : keys)
    values.push_back(ReadLocalSetting(key));
  return values;
}

void RemoveLocalSetting(const std::string& key)
{
  if (!key.empty())
    Platform::System::RemoveLocalValue(key);
}

std::string ReadLastOfferPopupPriority() { return ReadLocalSetting("LastOfferPopupShownPriority"); }

} // namespace Ovenfly
