#pragma once
#include <map>
#include <vector>

namespace Ulmara::Layout {

class IObjectRenderer;

// The renderer of each layout object type, owned here; objects take theirs at
// construction. Made by the render module's scene manager.
class CObjectRendererCollection {
public:
  static constexpr int kDirectCount = 17;

  CObjectRendererCollection();
  virtual ~CObjectRendererCollection();
  CObjectRendererCollection(const CObjectRendererCollection&) = delete;
  CObjectRendererCollection& operator=(const CObjectRendererCollection&) = delete;

  // Null for a type nobody registered.
  IObjectRenderer* GetRenderer(int type) const;
  // Deletes the renderer the type had.
  void RegisterRenderer(int type, IObjectRenderer* renderer);
  void RegisterDefaultRenderers();

private:
  std::vector<IObjectRenderer*> m_direct;       // by type id 0 to 16
  std::map<int, IObjectRenderer*> m_renderers; // owned, every registered one
};

// The renderer of a type in the render module's collection; null without one.
IObjectRenderer* FindObjectRenderer(int type);

} // namespace Ulmara::Layout
