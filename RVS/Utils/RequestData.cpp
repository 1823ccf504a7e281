#include "RVS/Utils/RequestData.h"

#include "RVS/Commands/BaseCommand.h"

#include <algorithm>

namespace RVS::Utils {

void RequestData::AddCommand(Commands::BaseCommand& command, const nlohmann::json* body)
{
  nlohmann::json data = body && body->is_object() ? *body : command.GetBody();
  if (!command.AllowsRepeats()) {
    const auto found = std::find(commands.begin(), commands.end(), &command);
    if (found != commands.end()) {
      commandData.erase(size_t(found - commands.begin()));
      commands.erase(found);
    }
  }
  commands.push_back(&command);
  commandData.push_back(std::move(data));
}

} // namespace RVS::Utils
