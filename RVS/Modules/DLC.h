#pragma once
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/ListenerList.h"

#include <string>

namespace RVS::Context {
class DLC;
}

namespace RVS::Modules {

// Follows the content id of the answers: reads a changed content list, and
// tells when an open-session answer found the content up to date or another
// content id came.
class DLC : public BaseModule {
public:
  DLC() : BaseModule("DLC") {}

  void OnResponse(Utils::ResponseData& answer) override;

  Utils::ListenerList<Context::DLC*> upToDateListeners;
  Utils::ListenerList<Context::DLC*> contentChangedListeners;
  std::string lastContentId;
};

} // namespace RVS::Modules
