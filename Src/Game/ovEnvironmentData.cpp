#include "Src/Game/ovEnvironmentData.h"

namespace Ovenfly {

CEnvironmentItemData::CEnvironmentItemData(const char* name, const char* nameId, const char* type)
    : m_sName(name ? name : ""), m_sNameId(nameId ? nameId : ""), m_sType(type ? type : "")
{
}

void CEnvironmentData::Reset()
{
  m_items.clear();
  m_iUpgradeTotal = 0;
}

void CEnvironmentData::AddItem(std::unique_ptr<CEnvironmentItemData> item) { m_items.push_back(std::move(item)); }

} // namespace Ovenfly
