#pragma once
#include <cstdint>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}

namespace Ovenfly {

struct SLocationSave;

// One row of an appliance's "AdditionalUpgradesByLevel": from that level of
// the restaurant on, the appliance offers PlaceCount places.
struct SAdditionalUpgrade {
  int32_t Level = 0;
  int32_t PlaceCount = 0;
};

// The rows of an equipment entry with the one in force, which follows the
// player's progress through the restaurant and never falls back.
class CAdditionalUpgrades {
public:
  // Appends the entry's rows in file order; the row of level 0 is in force
  // until a later one qualifies. A row without a numeric "Level" is fatal.
  void Parse(const tinyxml2::XMLElement* entry, const char* apparatusName);
  // A row qualifies below the highest level reached or at the level played
  // last; the highest qualifying level above the one in force takes over.
  void ChooseInForce(const SLocationSave* block);

  // Null until a row is in force.
  const SAdditionalUpgrade* GetInForce() const;
  // The in-force row's places; 0 without one, so nothing is offered.
  int GetPlaceCount() const;
  const std::vector<SAdditionalUpgrade>& GetRows() const { return m_rows; }

private:
  std::vector<SAdditionalUpgrade> m_rows;
  int m_iInForce = -1; // index into m_rows
};

} // namespace Ovenfly
