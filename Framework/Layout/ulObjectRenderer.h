#pragma once
#include "Framework/Layout/ulRenderer.h"

namespace Ulmara::Layout {

class IObject;

// Draws layout objects of one kind; one renderer serves every object of it.
// Render draws the object and parameter set last.
class IObjectRenderer : public IRenderer {
public:
  void Render() override { RenderObject(m_pObject, m_iParam); }
  virtual void RenderObject(IObject* object, int param) = 0;
  virtual void SetObject(IObject* object) { m_pObject = object; }
  virtual void SetParam(int param) { m_iParam = param; }

protected:
  IObject* m_pObject = nullptr; // not owned
  int m_iParam = 0;
};

// For kinds that have nothing to draw.
class CDebugObjectRenderer : public IObjectRenderer {
public:
  void RenderObject(IObject*, int) override {}
};

} // namespace Ulmara::Layout
