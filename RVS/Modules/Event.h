#pragma once
#include "RVS/Context/Event.h"
#include "RVS/Modules/FactoryDataModule.h"

namespace RVS::Modules {

// The answers' "events", by "eid"; one with an "action" is a complex event.
class Event : public FactoryDataModule<Context::Event> {
public:
  Event();
};

} // namespace RVS::Modules
