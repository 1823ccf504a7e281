#pragma once
#include "Tests/Ovenfly/Loc28Support.h"

// Restaurant 32, whose appliances test taps against dummy zones of the
// layout.
class Loc32Kitchen : public Loc28Kitchen {
protected:
  void SetUp() override
  {
    Loc28Kitchen::SetUp();
    game->m_iCurrentLocation = 32;
  }

  // A square zone of half-size 0.2 around the point, fanned out from a
  // point off its centre so that the centre lies on no triangle's edge.
  Ulmara::Layout::CDummyObject* Square(Ulmara::Vector2 at, std::vector<std::pair<const char*, const char*>> texts,
                                       int place = -1)
  {
    auto* zone = TapZone(at, std::move(texts), place);
    const float corners[4][2] = {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}};
    std::vector<Ulmara::SVertex> mesh;
    for (int i = 0; i < 4; ++i)
      for (const float* corner : {kFan, corners[i], corners[(i + 1) % 4]}) {
        Ulmara::SVertex vertex{};
        vertex.x = corner[0];
        vertex.y = corner[1];
        mesh.push_back(vertex);
      }
    zone->SetMesh(mesh);
    zone->UpdateTransform();
    return zone;
  }

  static constexpr float kFan[2] = {0.05f, 0.03f};
};
