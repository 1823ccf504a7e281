#include "Src/Game/ovLocationBackground.h"

#include <algorithm>
#include <cstddef>

#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"

namespace Ovenfly {
namespace {

using Ulmara::Vector2;
using Ulmara::Layout::IObject;

constexpr int kInteriorEntries = 30;
static_assert(offsetof(SLocationSave, envTimers) == WordOffset(549));

} // namespace

CLocationBackground::SObjectPlacement::SObjectPlacement(const IObject* object)
{
  if (!object)
    return;
  offset = object->GetOffset();
  scale = object->GetScale();
  size = object->GetSize();
}

void CLocationBackground::SObjectPlacement::Restore(IObject* object) const
{
  if (!object)
    return;
  object->SetOffset(offset);
  object->SetScaleProperty(scale);
  object->SetSize(size);
}

CLocationBackground::SScreenBox CLocationBackground::ClipToScreen(const SScreenBox& box, float aspect)
{
  const float left = std::max(box.offset.x - box.size.x / 2.0f, -aspect);
  const float right = std::min(box.offset.x + box.size.x / 2.0f, aspect);
  const float bottom = std::max(box.offset.y - box.size.y / 2.0f, -1.0f);
  const float top = std::min(box.offset.y + box.size.y / 2.0f, 1.0f);
  const float width = right - left;
  const float height = top - bottom;
  return {{right - width / 2.0f, top - height / 2.0f}, {width, height}};
}

void CLocationBackground::PixelSize(const Vector2& size, int width, int height, int& pixelsX, int& pixelsY)
{
  const float aspect = float(width) / float(height);
  pixelsX = int(float(width) * size.x / (2.0f * aspect));
  pixelsY = int(float(height) * size.y * 0.5f);
}

CLocationBackground::~CLocationBackground()
{
  m_pSelectedScene = nullptr;
  m_pDisplaySprite = nullptr;
  delete m_pSelectedScenePlacement;
  delete m_pDisplaySpritePlacement;
}

void CLocationBackground::AddObject(IObject* object)
{
  if (!object)
    return;
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D) {
    object->SetVisible(false);
    m_scenes.push_back(object);
  } else if (object->GetTypeID() == Ulmara::Layout::OBJECT_SPRITE2D) {
    if (!m_pDisplaySprite) {
      m_pDisplaySprite = object;
      object->SetVisible(true);
      delete m_pDisplaySpritePlacement;
      m_pDisplaySpritePlacement = new SObjectPlacement(object);
    } else {
      m_extraSprites.push_back(object);
    }
  }
}

void CLocationBackground::SelectScene()
{
  if (!m_pGameData || m_scenes.empty())
    return;
  SLocation* location = m_pGameData->GetSLocation(m_pGameData->m_iCurrentLocation);
  if (!location)
    return;
  if (m_pSelectedScenePlacement)
    m_pSelectedScenePlacement->Restore(m_pSelectedScene);
  m_pSelectedScene = m_scenes[location->sceneCounter % m_scenes.size()];
  delete m_pSelectedScenePlacement;
  m_pSelectedScenePlacement = new SObjectPlacement(m_pSelectedScene);
  ShowInteriorItems();
  m_bPrerendered = false;
}

bool CLocationBackground::IsVariantShown(const IObject* object, const std::map<std::string, int>& items) const
{
  if (*GetPropertyEnvUpgradeScreenPart(object))
    return false;
  const char* item = GetPropertyEnvItemLoc(object, m_pGameData->m_iCurrentLocation);
  if (!*item)
    return true;
  const auto found = items.find(item);
  const int index = found == items.end() ? 0 : found->second;
  const SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block)
    return false;
  const int upgrade = GetPropertyEnvItemUpgrade(object);
  for (int i = 0; i < kInteriorEntries; ++i)
    if (block->envTimers[i].saveIndex == index)
      return block->envTimers[i].level == upgrade;
  return false;
}

void CLocationBackground::ShowInteriorItems()
{
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(m_pSelectedScene);
  Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr;
  if (!layout || !m_pGameData)
    return;
  std::map<std::string, int> items;
  if (IServerManager* server = m_pGameData->GetServerManager())
    for (const SInteriorItemName& item : server->GetInteriorItems(m_pGameData->m_iCurrentLocation))
      items.emplace(item.name, item.saveIndex);
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    if (!object)
      continue;
    object->SetVisible(false);
    const bool shown = IsVariantShown(object, items);
    const auto held = std::find(m_shownInteriorItems.begin(), m_shownInteriorItems.end(), object);
    if (shown) {
      object->SetVisible(true);
      if (held == m_shownInteriorItems.end()) {
        RequestObjectResource(object);
        m_shownInteriorItems.push_back(object);
      }
    } else if (held != m_shownInteriorItems.end()) {
      ReleaseObjectResource(object, false, false);
      m_shownInteriorItems.erase(held);
    }
  }
}

void CLocationBackground::RequestResources()
{
  if (!m_scenes.empty()) {
    SelectScene();
  } else if (m_pDisplaySprite) {
    RequestObjectResource(m_pDisplaySprite);
    m_requestedObjects.push_back(m_pDisplaySprite);
  }
  for (IObject* sprite : m_extraSprites) {
    RequestObjectResource(sprite);
    m_requestedObjects.push_back(sprite);
  }
}

void CLocationBackground::ReleaseResources()
{
  for (IObject* object : m_requestedObjects)
    ReleaseObjectResource(object, false, false);
  m_requestedObjects.clear();
}

} // namespace Ovenfly
