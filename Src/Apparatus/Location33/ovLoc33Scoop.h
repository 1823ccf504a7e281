#pragma once
#include <string>
#include <vector>

#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 33's scoop: an auto-cooker whose level chooses the cup
// pictures of other appliances. A level change makes the appliances named
// under "ConnectedApparatuses" reload their pictures around its own.
class CLoc33Scoop : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;

  void ParseEquipmentXML(const tinyxml2::XMLElement* element) override;
  bool SetUpgradeLevel(int level, bool force) override;

  std::vector<std::string> m_lstConnectedApparatuses;

private:
  // Connected appliances that have a level, in list order; a name that
  // names no appliance is skipped.
  std::vector<CApparatus*> ConnectedWithLevel() const;
};

} // namespace Ovenfly
