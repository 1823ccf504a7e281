#pragma once
#include "RVS/Context/BaseData.h"

#include <vector>

namespace RVS::Context {

class Message : public BaseData {
public:
  struct Button {
    int32_t buttonId = 0;
    std::string name;
  };

  Message(const Object* context, const nlohmann::json& object);

  std::string messageId;
  std::string title;
  std::string body;
  // In the answer's order.
  std::vector<Button> buttons;
};

} // namespace RVS::Context
