/*
 * Reads an appliance's rows of extra places from its equipment entry and tracks which one is in
 * force. Parse has to run before ChooseInForce, which looks only at rows already stored; the
 * getters then read the chosen index.
 */
#include "Src/Apparatus/ovAdditionalUpgrade.h"

#include <cstdio>
#include <tinyxml2.h>

#include "Src/Game/ovXmlRead.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {

void CAdditionalUpgrades::Parse(const tinyxml2::XMLElement* entry, const char* apparatusName)
{
  const tinyxml2::XMLElement* table = entry ? entry->FirstChildElement("AdditionalUpgradesByLevel") : nullptr;
  Xml::ForEachChild(table, "Upgrade", [&](const tinyxml2::XMLElement* e) {
    SAdditionalUpgrade row;
    const char* level = e->Attribute("Level");
    if (!level || std::sscanf(level, "%d", &row.Level) != 1)
      ZARN_FATAL("Level attribute is missing in \"%s\". See \"Equipment\" xml.", apparatusName ? apparatusName : "");
    row.PlaceCount = Xml::Int(e, "PlaceCount");
    m_rows.push_back(row);
    // An index stays valid while m_rows grows, where a pointer to a row would not.
    if (row.Level == 0 && m_iInForce < 0)
      m_iInForce = int(m_rows.size()) - 1;
  });
}

void CAdditionalUpgrades::ChooseInForce(const SLocationSave* block)
{
  if (!block)
    return;
  for (int i = 0; i < int(m_rows.size()); ++i) {
    const int level = m_rows[i].Level;
    // With rows 0, 3 and 5, highestLevel 4 and lastLevel 5, row 3 qualifies by the first test and
    // row 5 by the second, so row 5 ends in force.
    const bool reached = level < block->highestLevel || level == block->lastLevel;
    if (reached && (m_iInForce < 0 || level > m_rows[m_iInForce].Level))
      m_iInForce = i;
  }
}

const SAdditionalUpgrade* CAdditionalUpgrades::GetInForce() const
{
  return m_iInForce < 0 ? nullptr : &m_rows[m_iInForce];
}

int CAdditionalUpgrades::GetPlaceCount() const
{
  const SAdditionalUpgrade* row = GetInForce();
  return row ? row->PlaceCount : 0;
}

} // namespace Ovenfly
