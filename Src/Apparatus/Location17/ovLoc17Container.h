#pragma once
#include "Src/Apparatus/ovApparatusContainer.h"

namespace Ovenfly {

// The counter of restaurant 17: its upgrade levels are its own, the
// appliances on it keep theirs.
class CLoc17Container : public CApparatusContainer {
public:
  using CApparatusContainer::CApparatusContainer;

  void ParseUpgrade(const tinyxml2::XMLElement* element) override { CApparatus::ParseUpgrade(element); }
};

} // namespace Ovenfly
