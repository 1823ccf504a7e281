#pragma once
#include <array>
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Src/Game/ovItemData.h"
#include "Src/Nodes/ovItemNode.h"
#include "Tests/Ovenfly/Loc20Support.h"
#include "Tools/GameXmlWriter.h"

// Restaurant 28: soy beans make soy milk in the central machine, which
// switches the tofu press on and fills the milk machine.
class Loc28Kitchen : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 28;
    soy = LevelledIngredient("Soy", 1, 0);
    tofu = LevelledIngredient("Tofu", 1, 1);
  }

  // A tap zone at the point whose mesh is one triangle (corners relative to
  // the point; by default a small one holding it), with text properties and
  // a place (-1: none).
  using Triangle = std::array<Ulmara::Vector2, 3>;
  Ulmara::Layout::CDummyObject* TapZone(Ulmara::Vector2 at, std::vector<std::pair<const char*, const char*>> texts,
                                        int place = -1,
                                        const Triangle& corners = {{{-0.2f, -0.2f}, {0.4f, -0.2f}, {-0.2f, 0.4f}}})
  {
    Ulmara::Layout::CDummyObject* zone = Zone(at, {0.4f, 0.4f});
    std::vector<Ulmara::SVertex> mesh(3, Ulmara::SVertex{});
    for (size_t i = 0; i < 3; ++i) {
      mesh[i].x = corners[i].x;
      mesh[i].y = corners[i].y;
    }
    zone->SetMesh(mesh);
    for (const auto& [name, value] : texts)
      AddText(*zone, name, value);
    if (place != -1)
      AddInt(*zone, "PlaceNR", place);
    zone->SetOffset(at);
    zone->UpdateTransform();
    return zone;
  }

  Ovenfly::CIngredient* soy = nullptr;
  Ovenfly::CIngredient* tofu = nullptr;
};
