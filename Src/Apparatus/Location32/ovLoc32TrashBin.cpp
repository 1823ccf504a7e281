/*
 * Routes the bin's hit test and position query to one dummy layout object, which binding claims
 * before the base bin sees it and unbinding drops again.
 */
#include "Src/Apparatus/Location32/ovLoc32TrashBin.h"

#include <cstring>

#include "Framework/Layout/ulIObject.h"
#include "Src/Apparatus/Location35/ovLoc35Zones.h"
#include "Src/Game/ovLayoutProperties.h"

namespace Ovenfly {

namespace L = Ulmara::Layout;

bool CLoc32TrashBin::BindLayoutObject(L::IObject* object, L::CLayout2D* kitchen)
{
  // The last SelectionZone dummy bound wins, since each one replaces the pointer stored before.
  if (object->GetTypeID() == L::OBJECT_DUMMY && std::strcmp(GetPropertyApparatusPart(object), "SelectionZone") == 0) {
    m_pZone = object;
    return false;
  }
  return CTrashBin::BindLayoutObject(object, kitchen);
}

void CLoc32TrashBin::UnbindLayout()
{
  m_pZone = nullptr;
  CTrashBin::UnbindLayout();
}

Vector2 CLoc32TrashBin::GetPartPosition(const char* /*part*/, int place)
{
  return place == -1 && m_pZone ? m_pZone->GetOffset() : Vector2{0.0f, 0.0f};
}

bool CLoc32TrashBin::HitTest(const Vector2& point) const { return DummyContains(m_pZone, point); }

} // namespace Ovenfly
