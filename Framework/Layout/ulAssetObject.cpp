#include "Framework/Layout/ulAssetObject.h"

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

void CAssetObject::Update()
{
  IObject::Update();
  BindAsset();
}

} // namespace Ulmara::Layout
