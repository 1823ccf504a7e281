#pragma once
#include "RVS/Context/Message.h"
#include "RVS/Modules/FactoryDataModule.h"

namespace RVS::Modules {

// The answers' "messages", by "mid".
class Message : public FactoryDataModule<Context::Message> {
public:
  Message();
};

} // namespace RVS::Modules
