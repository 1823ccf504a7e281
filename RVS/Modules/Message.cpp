/*
 * Registers the creator that builds a message record from an element of "messages".
 */
#include "RVS/Modules/Message.h"

namespace RVS::Modules {

Message::Message() : FactoryDataModule("Message", "messages", "mid")
{
  factory->AddCreator([this](const nlohmann::json& element) {
    return Context::BuildRecord<Context::Message>("message", this, element);
  });
}

} // namespace RVS::Modules
