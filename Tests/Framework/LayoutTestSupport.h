#pragma once
#include "Framework/Core/Application/ulAppContext.h"
#include "Framework/Layout/ulIObject.h"

// A layout object kind for the base's tests: it shows nothing, and its asset
// and clone operations are the base protocols.
class TestObject : public Ulmara::Layout::IObject {
public:
  explicit TestObject(Ulmara::CAppContext* context, int type = Ulmara::Layout::OBJECT_DUMMY) : IObject(type, context) {}
  ~TestObject() override
  {
    if (listened)
      listened->RemoveListener(this);
  }

  bool ResourcesAvailable() override { return AssetAvailable(listened); }
  void RequestResources() override { RequestAsset(listened); }
  void ReleaseResources() override { ReleaseAsset(listened); }
  IObject* Clone() const override
  {
    auto* copy = new TestObject(GetContext(), GetTypeID());
    CopyBaseInto(copy);
    FinishClone(copy);
    return copy;
  }
  void Update() override
  {
    IObject::Update();
    FollowAsset(listened);
  }

  Ulmara::CResourceBase* listened = nullptr;
};

// A context of the given screen size, design size 1920 x 1080.
inline Ulmara::CAppContext MakeContext(int width, int height)
{
  Ulmara::CAppContext context;
  context.m_iWidth = width;
  context.m_iHeight = height;
  context.m_fAspect = float(width) / float(height);
  return context;
}
