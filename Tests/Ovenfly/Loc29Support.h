#pragma once
#include <string>
#include <vector>

#include "Framework/Layout/ulDummyObject.h"
#include "Tests/Ovenfly/Loc20Support.h"

// Restaurant 29, the bakery: its appliances are built like restaurant 20's,
// with dummy areas whose mesh covers their whole rectangle.
class Loc29Kitchen : public Loc20Kitchen {
protected:
  void SetUp() override
  {
    Loc20Kitchen::SetUp();
    game->m_iCurrentLocation = 29;
  }

  // A dummy covering size around its position (two triangles meeting on
  // the diagonal from the bottom left), with game properties.
  Ulmara::Layout::CDummyObject* Area(Ulmara::Vector2 position, Ulmara::Vector2 size,
                                     std::vector<std::pair<const char*, const char*>> texts,
                                     std::vector<std::pair<const char*, int>> ints = {})
  {
    Ulmara::Layout::CDummyObject* area = Zone(position, size);
    const float w = size.x / 2.0f, h = size.y / 2.0f;
    const float corners[6][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, -h}, {w, h}, {-w, h}};
    std::vector<Ulmara::SVertex> mesh(6, Ulmara::SVertex{});
    for (int i = 0; i < 6; ++i) {
      mesh[size_t(i)].x = corners[i][0];
      mesh[size_t(i)].y = corners[i][1];
    }
    area->SetMesh(mesh);
    for (const auto& [name, value] : texts)
      AddText(*area, name, value);
    for (const auto& [name, value] : ints)
      AddInt(*area, name, value);
    area->SetOffset(position);
    area->UpdateTransform();
    return area;
  }
};
