#pragma once
#include <cstdint>
#include <string>

#include "Src/Dialogs/Kit/ovButton.h"

namespace Ovenfly {

// A restaurant-map button carrying two values the map sets and reads back.
class CTravelButton : public CButton {
public:
  CTravelButton(const char* name, IObject* container, int32_t first) : CButton(name, container), m_iFirst(first) {}

  int32_t m_iFirst;
  int32_t m_iSecond = 0;
  // The selection map it leads to, and the one whose loading screen shows.
  std::string m_target;
  std::string m_loadingMap;
};

} // namespace Ovenfly
