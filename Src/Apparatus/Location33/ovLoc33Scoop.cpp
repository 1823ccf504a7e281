#include "Src/Apparatus/Location33/ovLoc33Scoop.h"

#include <tinyxml2.h>

#include "Platform/System/Log.h"
#include "Src/Game/ovManagers.h"

namespace Ovenfly {

void CLoc33Scoop::ParseEquipmentXML(const tinyxml2::XMLElement* element)
{
  CAutoCooker::ParseEquipmentXML(element);
  const tinyxml2::XMLElement* list = element->FirstChildElement("ConnectedApparatuses");
  for (const tinyxml2::XMLElement* e = list ? list->FirstChildElement("Apparatus") : nullptr; e;
       e = e->NextSiblingElement("Apparatus"))
    if (const char* name = e->Attribute("Name"))
      m_lstConnectedApparatuses.emplace_back(name);
}

std::vector<CApparatus*> CLoc33Scoop::ConnectedWithLevel() const
{
  std::vector<CApparatus*> connected;
  for (const std::string& name : m_lstConnectedApparatuses) {
    auto* apparatus =
        m_pcLocationData ? dynamic_cast<CApparatus*>(m_pcLocationData->FindApparatus(name.c_str())) : nullptr;
    if (!apparatus)
      Platform::System::LogTagged("Apparatus", "%s: no connected appliance \"%s\"; skipped", GetName(), name.c_str());
    else if (apparatus->m_pcUpgrade)
      connected.push_back(apparatus);
  }
  return connected;
}

bool CLoc33Scoop::SetUpgradeLevel(int level, bool force)
{
  // Out of range, not higher without force, or no such record: the kind's
  // answer, with nothing to reload.
  if (level < 0 || level > GetHighestLevel() || !(m_iLevel < level || force) || !FindUpgrade(level))
    return CAutoCooker::SetUpgradeLevel(level, force);
  // Their pictures follow this level: they let theirs go before it changes
  // and take them again after.
  const std::vector<CApparatus*> connected = ConnectedWithLevel();
  ReleaseResources();
  for (CApparatus* apparatus : connected)
    apparatus->ReleaseResources();
  const bool changed = CAutoCooker::SetUpgradeLevel(level, true);
  for (CApparatus* apparatus : connected)
    apparatus->AcquireResources();
  return changed;
}

} // namespace Ovenfly
