#pragma once
#include <array>
#include <vector>

#include "Src/Nodes/ovApparatusNode.h"

namespace Ulmara {
class CSpineAnimation;
}

namespace Ovenfly {

// A place of a blower (or its drag node, which borrows the place's item
// state): the item appears over the work time, waits when done and goes
// straight into the restaurant's trash bin when it spoils or is let go.
class CBlowerNode : public CApparatusNode {
public:
  CBlowerNode(const char* name, CApparatus* owner, bool dragNode);
  ~CBlowerNode() override;

  bool HitTest(const Vector2& point) const override;
  // Each selection object adds a hit quad.
  void SetSelectionZone(const Ulmara::Layout::IObject* object) override;
  void Reset() override;
  void Update(const Vector2& pointer, float dt) override;
  void OnWorking(const Vector2& pointer, float dt) override;
  void OnRemoved(const Vector2& pointer, float dt) override;
  void OnIdle(const Vector2& pointer, float dt) override;
  void OnReturning(const Vector2& pointer, float dt) override;

  // The appear animation runs over exactly the work time.
  void SetAppearAnimation(Ulmara::CSpineAnimation* animation, float speedFactor);

  Ulmara::CSpineAnimation* m_pAppearAnimation = nullptr; // the item state's
  float m_fSpeedFactor = 1.0f;
  std::vector<std::array<Vector2, 4>> m_lHitQuads;

private:
  // Through the restaurant's trash bin; one that spoiled by time sounds and
  // works the lid.
  void Discard(const Vector2& point, bool byTime);
  Vector2 DragObjectPosition() const;
};

} // namespace Ovenfly
