#pragma once
#include "RVS/Modules/BaseModule.h"

#include <string>

namespace RVS::Modules {

// Hands the server-set values ("ud") of each command's result to the game,
// and the blobs they carry to the registered blobs.
class UpdateData : public BaseModule {
public:
  UpdateData() : BaseModule("UpdateData") {}

  void OnResponse(Utils::ResponseData& answer) override;

  std::string lastSessionId;
};

} // namespace RVS::Modules
