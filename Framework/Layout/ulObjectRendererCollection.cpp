/*
 * Maps object kinds to the renderers that draw them. RegisterRenderer enters a renderer in a map,
 * which owns it, and for kinds below kDirectCount also in an array for lookup by plain index; both
 * must change together. RegisterDefaultRenderers fills the table, and FindObjectRenderer serves
 * callers from the collection of the global render module.
 */
#include "Framework/Layout/ulObjectRendererCollection.h"

#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulAnimSpriteObject.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulDummyObject.h"
#include "Framework/Layout/ulEffectObject.h"
#include "Framework/Layout/ulGraphObject.h"
#include "Framework/Layout/ulMaskObject.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpineAnimObject.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara::Layout {

CObjectRendererCollection::CObjectRendererCollection() : m_direct(kDirectCount, nullptr) {}

CObjectRendererCollection::~CObjectRendererCollection()
{
  // Renderers are deleted through the map alone; the array repeats the same pointers.
  for (auto& [type, renderer] : m_renderers)
    delete renderer;
}

IObjectRenderer* CObjectRendererCollection::GetRenderer(int type) const
{
  // As unsigned, -1 becomes a huge number, so one comparison keeps negative codes out of the
  // array.
  if (unsigned(type) < unsigned(kDirectCount))
    return m_direct[type];
  auto it = m_renderers.find(type);
  return it == m_renderers.end() ? nullptr : it->second;
}

void CObjectRendererCollection::RegisterRenderer(int type, IObjectRenderer* renderer)
{
  auto it = m_renderers.find(type);
  if (it != m_renderers.end()) {
    delete it->second;
    m_renderers.erase(it);
  }
  if (unsigned(type) < unsigned(kDirectCount))
    m_direct[type] = renderer;
  // Registering null therefore just removes the kind's renderer.
  if (renderer)
    m_renderers[type] = renderer;
}

void CObjectRendererCollection::RegisterDefaultRenderers()
{
  // Each kind gets an instance of its own, since the map deletes its entries one by one and a
  // shared one would be deleted three times.
  for (int type : {7, 10, 11})
    RegisterRenderer(type, new CDebugObjectRenderer());
  auto* container = new CContainerRenderer();
  RegisterRenderer(15, container);
  RegisterRenderer(16, new CUserObjectRenderer());
  RegisterRenderer(OBJECT_SPRITE2D, new CSpriteRenderer());
  RegisterRenderer(OBJECT_TEXANIM, new CAnimSpriteRenderer());
  RegisterRenderer(OBJECT_DUMMY, new CDummyRenderer());
  RegisterRenderer(OBJECT_GRAPH, new CGraphRenderer());
  RegisterRenderer(OBJECT_MASK, new CMaskRenderer());
  RegisterRenderer(OBJECT_EFFECT, new CEffectRenderer());
  RegisterRenderer(OBJECT_SPINEANIM, new CSpineAnimRenderer());
  RegisterRenderer(OBJECT_TEXT, new CTextRenderer());
  // A nested layout is drawn from its root, through the container renderer.
  auto* scene = new CSceneRenderer();
  scene->SetContainerRenderer(container);
  RegisterRenderer(OBJECT_LAYOUT2D, scene);
}

IObjectRenderer* FindObjectRenderer(int type)
{
  // Null also means that there is no render module or collection yet, so callers have to test the
  // result.
  if (!g_pRenderModule || !g_pRenderModule->GetSceneManager().GetRendererCollection())
    return nullptr;
  return g_pRenderModule->GetSceneManager().GetRendererCollection()->GetRenderer(type);
}

} // namespace Ulmara::Layout
