#include "Framework/Layout/ulObjectRendererCollection.h"

#include "Framework/Layout/ulRenderer.h"

namespace Ulmara::Layout {

CObjectRendererCollection::~CObjectRendererCollection()
{
  for (auto& [type, renderer] : m_renderers)
    delete renderer;
}

IRenderer* CObjectRendererCollection::Find(const std::string& type) const
{
  auto it = m_renderers.find(type);
  return it == m_renderers.end() ? nullptr : it->second;
}

} // namespace Ulmara::Layout
