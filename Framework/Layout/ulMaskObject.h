#pragma once
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulIObjectLoader.h"

namespace Ulmara::Layout {

// Binds a layout place to a mask resource the game reads; nothing is drawn.
class CMaskObject : public CAssetObject {
  ULMARA_LUA_EXPOSE(CMaskObject, "Ulmara::Layout::CMaskObject");

public:
  explicit CMaskObject(CAppContext* context) : CAssetObject(OBJECT_MASK, context) {}

  IObject* Clone() const override { return CloneAs<CMaskObject>(); }
};

class CMaskRenderer : public CDebugObjectRenderer {};

class CMaskObjectLoader : public CRecordObjectLoader<CMaskObject> {
public:
  CMaskObjectLoader();
};

} // namespace Ulmara::Layout
