#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <cstdint>
#include <string>

namespace RVS::Commands {

// Reports what the player did with a server message.
class HandleMessage : public BaseCommand {
public:
  // Leaves "btn" out of the body.
  static constexpr int32_t kNoButton = -2;

  HandleMessage() : BaseCommand("handle-msg") {}

  nlohmann::json& GetBody() override;
  // An empty action is left out.
  void SetMessage(std::string type, std::string messageId, int32_t button, std::string action)
  {
    m_type = std::move(type);
    m_messageId = std::move(messageId);
    m_button = button;
    m_action = std::move(action);
  }

private:
  std::string m_type;
  std::string m_messageId;
  std::string m_action;
  int32_t m_button = -1;
};

} // namespace RVS::Commands
