/*
 * Binds a layout object to the resource its "Asset" property names, and stops listening when the
 * object goes.
 */
#include "Framework/Layout/ulAssetObject.h"

#include <cmath>

namespace Ulmara::Layout {

CAssetObject::CAssetObject(int type, CAppContext* context)
  : IObject(type, context), m_pAsset(AddOwnProperty<CResourceBase*>("Asset", PROP_ASSET, nullptr))
{
}

CAssetObject::~CAssetObject()
{
  if (m_pResource)
    m_pResource->RemoveListener(this);
}

Vector2 CAssetObject::PlaceRelative(const Vector2& base, const Vector2& scale, float angle) const
{
  const Vector2 local = GetLocalPosition();
  const float x = scale.x * local.x, y = scale.y * local.y;
  const float c = std::cos(angle), s = std::sin(angle);
  // With angle 0 this adds x and y to base; a quarter turn sends (1, 0) to base + (0, -1).
  return {base.x + x * c + y * s, base.y - x * s + y * c};
}

void CAssetObject::Update()
{
  IObject::Update();
  BindAsset();
}

} // namespace Ulmara::Layout
