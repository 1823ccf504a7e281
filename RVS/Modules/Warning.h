#pragma once
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/ListenerList.h"

namespace RVS::Context {
class Warning;
}

namespace RVS::Modules {

// Logs and tells the server's warnings ("warn"). A warning lives only while
// it is told: listeners copy what they keep.
class Warning : public BaseModule {
public:
  Warning() : BaseModule("Warning") {}

  void OnResponse(Utils::ResponseData& answer) override;

  Utils::ListenerList<Context::Warning*> warningListeners;
};

} // namespace RVS::Modules
