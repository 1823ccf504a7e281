#pragma once
#include <map>
#include <string>

namespace Ulmara {
class IRenderer;
}

namespace Ulmara::Layout {

// The registry through which layout objects find the renderer of their
// type. The layout renderers register themselves here once layouts are in
// the program; until then it stays empty.
class CObjectRendererCollection {
public:
  virtual ~CObjectRendererCollection();

  void RegisterRenderers() {}
  IRenderer* Find(const std::string& type) const;

private:
  std::map<std::string, IRenderer*> m_renderers; // owned
};

} // namespace Ulmara::Layout
