#pragma once
#include "Framework/Core/ulList.h"
#include "Framework/Layout/ulUserObject.h"

namespace Ovenfly {

class CBaseNode;

namespace CCustomersRenderer {

// Draws the customers of a restaurant where a layout user object stands:
// each customer node of its list with the node's own Render.
class Delegate : public Ulmara::Layout::CUserObject::Delegate {
public:
  void OnTick(Ulmara::Layout::CUserObject::STickParams*) override {}
  void Render() override;

  Ulmara::CList<CBaseNode*> m_customers; // not owned
};

} // namespace CCustomersRenderer

} // namespace Ovenfly
