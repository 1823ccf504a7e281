#pragma once
#include "Framework/Core/Application/ulApplicationState.h"

namespace Ulmara {

// The last state: stays current until the program ends.
class CAS_Exit : public IApplicationState {
public:
  CAS_Exit(CApplication* application, CAppConfig* config);

  void DeclareResources(const char*) override {}
  void OnEnter() override {}
  void OnLeave() override {}
  void HandleInput(float) override {}
  void Update(float delta) override;
};

} // namespace Ulmara
