#pragma once
#include <string>
#include <utility>
#include <vector>

// Writers of the game's XML files. Attributes are given as text, in order, so
// a test can leave one out or give one the game must refuse.
namespace Tools {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// "XmlFile:Configs.GameConfig": the parts the central object reads.
struct GameConfigXml {
  std::vector<XmlAttributes> xpLevels;       // Level in XPLevels
  std::vector<XmlAttributes> locations;      // Location in LocationRequirements
  std::vector<XmlAttributes> refillUpgrades; // Upgrade in CupcakesRefillCount
  std::vector<int> requestTimes;             // Customer RequestTime in CupcakesRequests/RequestTimes
  int requestDelay = 0;                      // CupcakesRequests/RequestDelay Delay
};

// "XmlFile:Configs.Hints": one attribute list per Hint.
struct HintsXml {
  std::vector<XmlAttributes> hints;
};

std::string WriteGameConfigXml(const GameConfigXml& config);
std::string WriteHintsXml(const HintsXml& hints);

} // namespace Tools
