#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace RVS::Commands {
class BaseCommand;
}

namespace RVS::Utils {

class ResponseBuilder;

// One answer as its listeners read it.
class ResponseData {
public:
  virtual ~ResponseData() = default;

  // The result object of that command, or of the command being told for
  // -1; null when the answer has none for it.
  const nlohmann::json& GetCommandResult(int64_t index = -1) const;

  nlohmann::json data;
  nlohmann::json commandResults;
  const nlohmann::json empty;
  std::vector<Commands::BaseCommand*> commands;
  uint64_t sendTime = 0;
  uint32_t currentCommandIndex = 0;
  bool ok = false;
  ResponseBuilder* owner = nullptr;
};

} // namespace RVS::Utils
