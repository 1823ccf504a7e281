#pragma once
#include "RVS/Context/Reward.h"
#include "RVS/Modules/FactoryDataModule.h"

namespace RVS::Modules {

// The answers' "rewards", by "rid"; a "code" of 1 is a daily reward.
class Reward : public FactoryDataModule<Context::Reward> {
public:
  Reward();
};

} // namespace RVS::Modules
