#include "RVS/Modules/Reward.h"

namespace RVS::Modules {

Reward::Reward() : FactoryDataModule("Reward", "rewards", "rid")
{
  factory->AddCreator([this](const nlohmann::json& element) -> std::unique_ptr<Context::Reward> {
    const auto code = element.is_object() ? element.find("code") : element.end();
    if (code == element.end() || !code->is_number()) {
      Utils::LogThrough(*this, Utils::kWarning, "Modules::Reward: an element without a numeric \"code\" is skipped");
      return nullptr;
    }
    if (*code == 1)
      return Context::BuildRecord<Context::DailyReward>("daily reward", this, element);
    return Context::BuildRecord<Context::Reward>("reward", this, element);
  });
}

} // namespace RVS::Modules
