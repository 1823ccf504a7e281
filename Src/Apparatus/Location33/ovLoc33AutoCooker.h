#pragma once
#include "Src/Apparatus/ovAutoCooker.h"

namespace Ovenfly {

// Restaurant 33's plain auto-cooker: the kind's behaviour under the
// restaurant's own class.
class CLoc33AutoCooker : public CAutoCooker {
public:
  using CAutoCooker::CAutoCooker;
};

} // namespace Ovenfly
