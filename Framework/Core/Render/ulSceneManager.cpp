/*
 * Keeps an ordered list of named layers and draws the nodes in them. Render first copies the three
 * matrices into the engine's transform state and sets a common render state, then walks the
 * visible layers from first to last. Layers and their entries are owned here while nodes are only
 * pointed to, so a node must be removed before it is deleted.
 */
#include "Framework/Core/Render/ulSceneManager.h"

#include "Framework/Core/Render/ulSceneNode.h"
#include "Framework/Layout/ulObjectRendererCollection.h"
#include "Platform/System/Log.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"
#include "ZarN/ZTransform.h"

#include <algorithm>

namespace Ulmara {

CSceneManager::CSceneManager()
{
  m_world.SetIdentity();
  m_view.SetIdentity();
  m_projection.SetIdentity();
  // Before the first swap chain there is no back buffer: square.
  const int width = Zarn::g_Device.backBufferWidth, height = Zarn::g_Device.backBufferHeight;
  // A 1280 x 720 back buffer gives 0.5625, which narrows x so that shapes keep their proportions.
  SetInverseAspect(width > 0 && height > 0 ? float(height) / float(width) : 1.0f);
  CreateDefaultLayers();
  // Layouts may load before the first state is entered; their objects take
  // their renderers at construction.
  CreateRendererCollection();
}

CSceneManager::~CSceneManager()
{
  FreeLayers();
  delete m_pRendererCollection;
}

void CSceneManager::CreateRendererCollection()
{
  // The application asks again after every state switch; one is enough.
  if (m_pRendererCollection)
    return;
  m_pRendererCollection = new Layout::CObjectRendererCollection();
  m_pRendererCollection->RegisterDefaultRenderers();
}

void CSceneManager::FreeLayers()
{
  // Entries hold plain node pointers, so the nodes survive.
  for (SLayer* layer : m_layers)
    delete layer;
  m_layers.clear();
}

void CSceneManager::CreateDefaultLayers()
{
  // The first layer is pushed directly, because the other two need an anchor. Drawing order
  // becomes Default, SystemInfo, DebugInfo, with debug output on top.
  m_layers.push_back(new SLayer{kDefaultLayer, {}, true});
  InsertLayerAfter(kSystemInfoLayer, kDefaultLayer);
  InsertLayerAfter(kDebugInfoLayer, kSystemInfoLayer);
}

void CSceneManager::ResetLayers()
{
  FreeLayers();
  CreateDefaultLayers();
}

void CSceneManager::InsertLayerAfter(const char* name, const char* anchor)
{
  SLayer* anchorLayer = FindLayer(anchor);
  // Names are not checked for duplicates; lookups find the first layer with a name, so AddNode
  // would not reach a second one.
  auto* layer = new SLayer{name, {}, true};
  if (!anchorLayer) {
    Platform::System::Log("CSceneManager: no layer \"%s\" to insert \"%s\" after; appended\n", anchor, name);
    m_layers.push_back(layer);
    return;
  }
  auto it = std::find(m_layers.begin(), m_layers.end(), anchorLayer);
  m_layers.insert(it + 1, layer);
}

int CSceneManager::AddNode(const char* layerName, ISceneNode* node, int freeEntry)
{
  SLayer* layer = FindLayer(layerName);
  if (!layer) {
    Platform::System::Log("CSceneManager: no layer \"%s\"; node \"%s\" not added\n", layerName,
                 node ? node->m_sName.c_str() : "");
    return -1;
  }
  // The third node added to an empty layer gets index 2.
  const int index = int(layer->entries.size());
  layer->entries.push_back(SNodeEntry{node, layer->name, index, freeEntry != 0});
  return index;
}

int CSceneManager::RemoveNode(ISceneNode* node)
{
  for (SLayer* layer : m_layers)
    for (auto it = layer->entries.begin(); it != layer->entries.end(); ++it) {
      if (it->node != node)
        continue;
      // Later entries keep their stored indices: after A, B and C are added and A is removed, B
      // still reports 1 though it is now first. Only the first match goes, so a node added twice
      // needs two calls.
      const int index = it->index;
      layer->entries.erase(it);
      return index;
    }
  return -1;
}

CSceneManager::SLayer* CSceneManager::FindLayer(const char* name)
{
  for (SLayer* layer : m_layers)
    if (layer->name == name)
      return layer;
  return nullptr;
}

// Each counter rises with its matrix to mark the change.
void CSceneManager::ApplyMatrices()
{
  Zarn::Render::STransformState& transform = Zarn::Render::g_Transform;
  transform.world.matrix = m_world;
  ++transform.world.counter;
  transform.view.matrix = m_view;
  ++transform.view.counter;
  transform.projection.matrix = m_projection;
  ++transform.projection.counter;
}

void CSceneManager::Render()
{
  ApplyMatrices();
  Zarn::Render::SRenderState& state = Zarn::Render::g_RenderState;
  // Set once per frame, not per node: a node that changes any of this must restore it, or the
  // nodes after it inherit the change.
  state.cullMode = 0;
  state.depthTest = false;
  state.depthWrite = 0;
  state.depthFunc = 3;
  state.blendEnabled = true;
  state.blendMode = 1;
  state.alphaTest = false;
  // By position: a node may add or remove nodes while it draws.
  for (size_t l = 0; l < m_layers.size(); ++l) {
    // This pointer is held while the layer's nodes draw, so a node must not call ResetLayers from
    // its Render.
    SLayer* layer = m_layers[l];
    if (!layer->visible)
      continue;
    // The size is read again on each pass, so a node appended to this layer meanwhile is still
    // drawn this frame.
    for (size_t e = 0; e < layer->entries.size(); ++e)
      if (ISceneNode* node = layer->entries[e].node; node->IsDrawn())
        node->Render();
  }
}

} // namespace Ulmara
