#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace RVS::Commands {
class BaseCommand;
}

namespace RVS::Utils {

// One request's content: its commands with their data objects, side by
// side, and the envelope built from them. Commands belong to the manager.
class RequestData {
public:
  virtual ~RequestData() = default;

  // A body that is missing or not an object is asked of the command. A
  // command that does not repeat leaves its earlier entry for the new one,
  // at the end.
  void AddCommand(Commands::BaseCommand& command, const nlohmann::json* body);

  std::vector<Commands::BaseCommand*> commands;
  // Names of the blobs whose texts went into the envelope.
  std::vector<std::string> sentBlobs;
  nlohmann::json envelope = nlohmann::json::object();
  nlohmann::json commandData = nlohmann::json::array();
  uint64_t sendTime = 0;
};

} // namespace RVS::Utils
