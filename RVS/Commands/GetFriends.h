#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <cstdint>
#include <string>
#include <vector>

namespace RVS::Commands {

// Asks for the players among the given ids, of one id kind (IdKindKey).
class GetFriends : public BaseCommand {
public:
  GetFriends() : BaseCommand("get-friends") {}

  nlohmann::json& GetBody() override;
  void SetIds(int32_t kind, std::vector<std::string> ids)
  {
    m_idKind = kind;
    m_ids = std::move(ids);
  }
  // Flags go only while sending them is on.
  void SetFlags(std::vector<std::string> flags, bool send)
  {
    m_flags = std::move(flags);
    m_sendFlags = send;
  }

private:
  std::vector<std::string> m_ids;
  std::vector<std::string> m_flags;
  int32_t m_idKind = 7;
  bool m_sendFlags = false;
};

} // namespace RVS::Commands
