#pragma once
#include "Framework/Core/ulList.h"
#include "Src/Game/ovRestaurantUIParts.h"

namespace Ovenfly {

class CBaseNode;

namespace CCustomersRenderer {

// Draws the customers of a restaurant where a layout user object stands:
// each customer node of its list with the node's own Render.
class Delegate : public ICustomersLayer {
public:
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
  void Render() override;
  void Clear() override { m_customers.Clear(); }
  void Add(Ulmara::ISceneNode* node) override;
  int Count() const override { return m_customers.count; }

  Ulmara::CList<CBaseNode*> m_customers; // not owned
};

} // namespace CCustomersRenderer

} // namespace Ovenfly
