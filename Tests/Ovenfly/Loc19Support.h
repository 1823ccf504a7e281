#pragma once
#include "Tests/Ovenfly/Loc7Support.h"

// Restaurant 19, built the same way as restaurant 7.
class Loc19Kitchen : public Loc7Kitchen {
protected:
  void SetUp() override
  {
    Loc7Kitchen::SetUp();
    game->m_iCurrentLocation = 19;
  }
  // An "Input" (or other) child with items named by their kind.
  static Tools::XmlNode Items(const char* element, std::vector<std::pair<const char*, const char*>> items)
  {
    Tools::XmlNode node{element, {}, {}, {}};
    for (const auto& [kind, name] : items)
      node.children.push_back({kind, {{"Name", name}}, {}, {}});
    return node;
  }
};
