#pragma once
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulObjectRenderer.h"

namespace Ulmara::Layout {

// A place in a layout where game code ticks and draws by itself through a
// delegate it attaches; without one the object does nothing.
class CUserObject : public IObject {
  ULMARA_LUA_EXPOSE(CUserObject, "Ulmara::Layout::CUserObject");

public:
  struct STickParams {
    float dt;
    CUserObject* object;
  };

  // The game's hook; the object never deletes it.
  class Delegate {
  public:
    virtual void OnTick(STickParams*) {}
    virtual void Render() {}

  protected:
    ~Delegate() = default;
  };

  explicit CUserObject(CAppContext* context) : IObject(OBJECT_USEROBJECT, context) {}
  ~CUserObject() override { m_pDelegate = nullptr; }

  bool ResourcesAvailable() override { return true; }
  void RequestResources() override {}
  void ReleaseResources() override {}
  // The copy shares the delegate.
  IObject* Clone() const override;
  void Tick(float dt) override;

  Delegate* m_pDelegate = nullptr; // not owned
};

// Hands the drawing to the object's delegate.
class CUserObjectRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject* object, int param) override;
};

} // namespace Ulmara::Layout
