#pragma once
#include <string>
#include <vector>

namespace Ovenfly {

// The few values the game keeps outside the save record, in the platform's
// local settings. An empty key stores and removes nothing; an absent key
// reads as "".
void SetStoredValue(const std::string& key, const std::string& value);
std::string GetStoredValue(const std::string& key);
// One value per key, in the same order.
std::vector<std::string> GetStoredValues(const std::vector<std::string>& keys);
void RemoveStoredValue(const std::string& key);
// The priority of the last offer pop-up the shop showed.
std::string ReadLastOfferPopupPriority();

} // namespace Ovenfly
