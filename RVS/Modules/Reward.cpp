#include "RVS/Modules/Reward.h"

#include <exception>

namespace RVS::Modules {

Reward::Reward() : FactoryDataModule("Reward", "rewards", "rid")
{
  factory->AddCreator([this](const nlohmann::json& element) -> std::unique_ptr<Context::Reward> {
    const auto code = element.is_object() ? element.find("code") : element.end();
    if (code == element.end() || !(code->is_number() || code->is_boolean())) {
      Utils::LogThrough(*this, Utils::kWarning, "Modules::Reward: an element without a numeric \"code\" is skipped");
      return nullptr;
    }
    // The code is read as the record reads it, so true and 1.9 are 1.
    bool daily = false;
    try {
      daily = Context::Fields::Int32(element, "code") == 1;
    } catch (const std::exception&) {
      // Out of range: the record refuses it with its own warning.
    }
    if (daily)
      return Context::BuildRecord<Context::DailyReward>("daily reward", this, element);
    return Context::BuildRecord<Context::Reward>("reward", this, element);
  });
}

} // namespace RVS::Modules
