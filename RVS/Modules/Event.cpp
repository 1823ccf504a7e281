/*
 * Registers one creator that chooses the record type for an element: a non-null "action" builds a
 * complex event, otherwise a plain one.
 */
#include "RVS/Modules/Event.h"

namespace RVS::Modules {

Event::Event() : FactoryDataModule("Event", "events", "eid")
{
  factory->AddCreator([this](const nlohmann::json& element) -> std::unique_ptr<Context::Event> {
    if (element.contains("action") && !element["action"].is_null())
      return Context::BuildRecord<Context::ComplexEvent>("complex event", this, element);
    return Context::BuildRecord<Context::Event>("event", this, element);
  });
}

} // namespace RVS::Modules
