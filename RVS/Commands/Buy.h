/*
 * The "buy" command, whose body holds one integer code: 0 until SetCode replaces it.
 */
#pragma once
#include "RVS/Commands/BaseCommand.h"

#include <cstdint>

namespace RVS::Commands {

class Buy : public BaseCommand {
public:
  Buy() : BaseCommand("buy") {}

  virtual void SetCode(int32_t code) { m_code = code; }
  nlohmann::json& GetBody() override;

private:
  int32_t m_code = 0;
};

} // namespace RVS::Commands
