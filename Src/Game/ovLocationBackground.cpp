/*
 * Draws a restaurant scene once into an off-screen picture and lets a single sprite show that
 * picture afterwards. AddObject sorts the layout's objects into scenes, the display sprite and
 * extra sprites; RequestResources then picks the scene from the game data and requests its fitting
 * item variants. The next Render draws everything into a temporary texture, reads the pixels back
 * into the registered picture and releases the variants again. Selecting a scene clears
 * m_bPrerendered and Render sets it. Drawing moves both the scene and the display sprite, so their
 * saved placements are put back before they are used again.
 */
#include "Src/Game/ovLocationBackground.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Layout/ulIObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulObjectRenderer.h"
#include "Framework/Layout/ulSceneObject.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovLayoutProperties.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZFrame.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZRenderState.h"

namespace Ovenfly {
namespace {

using Ulmara::CResourceTexture;
using Ulmara::Vector2;
using Ulmara::Layout::IObject;

// Bounds the scan of envTimers in IsVariantShown, so it must not exceed that array's length.
constexpr int kInteriorEntries = 30;
// A field added or resized ahead of envTimers would shift it within the save record; the build
// stops instead.
static_assert(offsetof(SLocationSave, envTimers) == WordOffset(549));

constexpr const char* kRenderTargetName = "RT_LocationBackground";
constexpr const char* kTempTextureName = "RT_Temp";

// A texture resource of the texture kind's group, filled from memory or a
// render target, not registered; null without a texture kind.
CResourceTexture* MakeTexture(const char* name, bool renderTarget, int width, int height)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  // A missing loader and one of another type both end up as null here, so one check covers both.
  auto* loader = manager ? dynamic_cast<CResourceTexture::CLoader*>(manager->GetLoader("Texture")) : nullptr;
  if (!loader)
    return nullptr;
  // The two flags are opposites: the picture is filled from pixels in memory, while the temporary
  // texture is drawn into.
  CResourceTexture::CParams params;
  params.renderTarget = renderTarget;
  params.fromMemory = !renderTarget;
  params.widthInMemory = width;
  params.heightInMemory = height;
  // The caller decides who owns the result: CreateRenderTarget hands it to the resource manager,
  // DrawIntoTexture keeps it in a unique_ptr.
  auto* texture = new CResourceTexture(name, manager, params, loader->m_textureGroup);
  texture->m_sKindName = "Texture";
  return texture;
}

// Runs both halves of the load back to back, because the callers use the texture right afterwards.
void Reload(Ulmara::CResourceBase* resource)
{
  resource->Unload();
  resource->BeginLoad();
  resource->EndLoad();
}

// Through the property's link chain; a display sprite without it is drawn
// without the parameter.
void SetFloatProperty(IObject* object, const char* name, float value)
{
  // A property of another type fails the cast and is logged as missing too.
  if (auto* property = dynamic_cast<Ulmara::Layout::CGenericProperty<float>*>(object->FindProperty(name)))
    property->SetValue(value);
  else
    Platform::System::LogTagged("LocationBackground", "display sprite without float property \"%s\"", name);
}

void RenderObject(IObject* object)
{
  if (Ulmara::Layout::IObjectRenderer* renderer = object->GetRenderer())
    renderer->RenderObject(object, 0);
}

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
  // The saved size already holds the scale: the base size is what the scale
  // was applied to.
  if (scale.x == 0.0f || scale.y == 0.0f) {
    // A zero scale can't be divided out, so the size is set as it was saved and SetScale is not
    // called.
    object->SetSize(size);
    return;
  }
  // A saved width of 4 at scale -2 gives a base width of 2; fabs keeps the size positive and
  // SetScale brings the mirroring back.
  object->SetSize({size.x / std::fabs(scale.x), size.y / std::fabs(scale.y)});
  object->SetScale(scale);
}

// Clamps the four edges, then derives centre and size from them. With aspect 1.5, a box centred at
// x = 1 and 2 wide spans 0 to 2; its right edge becomes 1.5, giving width 1.5 and centre 0.75. A
// box wholly off the screen gets a negative width or height, which Render treats as nothing to
// draw.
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
  pixelsX = pixelsY = 0;
  if (width <= 0 || height <= 0)
    return;
  // The screen is 2 units high and 2 * aspect wide. On a 1000 x 500 back buffer a size of 2 x 1
  // gives 1000 * 2 / 4 = 500 by 500 * 1 * 0.5 = 250 pixels.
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
    // Keeps the scene from being drawn on its own; DrawIntoTexture renders the parts of its layout
    // without asking for the scene's visibility.
    object->SetVisible(false);
    m_scenes.push_back(object);
  } else if (object->GetTypeID() == Ulmara::Layout::OBJECT_SPRITE2D) {
    if (!m_pDisplaySprite) {
      m_pDisplaySprite = object;
      object->SetVisible(true);
      delete m_pDisplaySpritePlacement;
      // Taken now, before Render shrinks the sprite to its visible part.
      m_pDisplaySpritePlacement = new SObjectPlacement(object);
    } else {
      m_extraSprites.push_back(object);
    }
  }
  // Scene and sprite may arrive in either order, so this is tested after each object; if no
  // texture could be made, the next object tries again.
  if (m_pDisplaySprite && !m_scenes.empty() && !m_pRenderTarget)
    CreateRenderTarget();
}

void CLocationBackground::CreateRenderTarget()
{
  int width = 0, height = 0;
  // Uses the sprite's full, unclipped size; Render later hands over the dimensions actually read
  // back.
  PixelSize(m_pDisplaySprite->GetSize(), Zarn::g_Device.backBufferWidth, Zarn::g_Device.backBufferHeight, width,
            height);
  m_pRenderTarget = MakeTexture(kRenderTargetName, false, width, height);
  if (!m_pRenderTarget)
    return;
  // The picture's pixels arrive with the first prerender.
  m_pRenderTarget->AllocatePixels(1, 1);
  m_pRenderTarget->m_pManager->AddResource(kRenderTargetName, m_pRenderTarget);
}

void CLocationBackground::SelectScene()
{
  if (!m_pGameData || m_scenes.empty())
    return;
  // Looked up without the getter's fatal stop: a restaurant without its
  // record keeps its scene.
  SLocation* location = nullptr;
  for (SLocation& record : m_pGameData->GetLocations())
    if (record.Nr == m_pGameData->m_iCurrentLocation)
      location = &record;
  if (!location)
    return;
  // Must come before the new placement is taken: if the same scene is picked again, its flipped
  // and scaled state from DrawIntoTexture would otherwise be saved as the original.
  if (m_pSelectedScenePlacement)
    m_pSelectedScenePlacement->Restore(m_pSelectedScene);
  // The counter may run past the number of scenes: with 3 scenes, a counter of 7 picks index 1.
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
  // Plain scenery that belongs to no item is part of every picture.
  if (!*item)
    return true;
  const auto found = items.find(item);
  // An item name that the map lacks is looked up as save index 0.
  const int index = found == items.end() ? 0 : found->second;
  const SLocationSave* block = m_pGameData->GetCurrentLocationSave();
  if (!block)
    return false;
  const int upgrade = GetPropertyEnvItemUpgrade(object);
  // The first entry with the item's index decides. If its level is 2, the variant for upgrade 2 is
  // shown and those for 1 and 3 are not; without an entry no variant is shown.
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
  // Should a name occur twice, emplace keeps the first index.
  if (IServerManager* server = m_pGameData->GetServerManager())
    for (const SInteriorItemName& item : server->GetInteriorItems(m_pGameData->m_iCurrentLocation))
      items.emplace(item.name, item.saveIndex);
  for (int i = 0; i < layout->GetObjectCount(); ++i) {
    IObject* object = layout->GetObject(i);
    if (!object)
      continue;
    object->SetVisible(false);
    const bool shown = IsVariantShown(object, items);
    // The list records which objects hold a request, so calling this again neither requests a
    // shown variant twice nor releases one that was not requested.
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
  // Raised only from zero, so repeated calls don't pile up; ReleaseResource is the counterpart.
  if (m_pRenderTarget && m_pRenderTarget->m_iRequestCount == 0)
    m_pRenderTarget->m_iRequestCount = 1;
  if (!m_scenes.empty()) {
    SelectScene();
  } else if (m_pDisplaySprite) {
    // Without scenes there is no picture, so the sprite needs its own image.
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
  // An object requested twice is listed twice, which keeps releases and requests in balance.
  for (IObject* object : m_requestedObjects)
    ReleaseObjectResource(object, false, false);
  m_requestedObjects.clear();
  if (!m_pRenderTarget)
    return;
  // The sprite lets go of the picture before the texture is released and unregistered, so it isn't
  // left showing a removed one.
  if (auto* sprite = dynamic_cast<Ulmara::Layout::CSpriteObject*>(m_pDisplaySprite))
    sprite->SetImageSource(nullptr);
  ReleaseResource(m_pRenderTarget);
  m_pRenderTarget->m_pManager->RemoveResource(m_pRenderTarget);
  m_pRenderTarget = nullptr;
}

void CLocationBackground::Render()
{
  if (m_bPrerendered || !m_pSelectedScene || !m_pDisplaySprite || !m_pRenderTarget)
    return;
  const int W = Zarn::g_Device.backBufferWidth, H = Zarn::g_Device.backBufferHeight;
  if (W <= 0 || H <= 0)
    return;
  // After an earlier prerender the sprite still has its clipped box; clipping that again would
  // lose whatever lay off the screen then.
  m_pSelectedScenePlacement->Restore(m_pSelectedScene);
  m_pDisplaySpritePlacement->Restore(m_pDisplaySprite);

  // The texture covers only the part of the sprite on the screen.
  const SScreenBox clipped =
      ClipToScreen({m_pDisplaySprite->GetOffset(), m_pDisplaySprite->GetSize()}, float(W) / float(H));
  m_pDisplaySprite->SetOffset(clipped.offset);
  m_pDisplaySprite->SetSize(clipped.size);
  int width = 0, height = 0;
  PixelSize(clipped.size, W, H, width, height);

  int readWidth = 0, readHeight = 0;
  uint8_t* pixels = width > 0 && height > 0 ? DrawIntoTexture(clipped, width, height, readWidth, readHeight) : nullptr;
  // Without pixels the picture keeps what it showed.
  if (pixels) {
    // The pixels must be handed over before the reload, which builds the texture from them.
    m_pRenderTarget->TakePixels(Zarn::VideoMemory::PixelBuffer(pixels), readWidth, readHeight);
    Reload(m_pRenderTarget);
    Platform::System::LogTagged("LocationBackground", "prerendered %dx%d", readWidth, readHeight);
  }
  ShowPicture();

  // The variants are now part of the picture, so their own resources are no longer needed.
  for (IObject* object : m_shownInteriorItems)
    ReleaseObjectResource(object, false, false);
  m_shownInteriorItems.clear();
  // Set with or without pixels, so another attempt waits for the next SelectScene.
  m_bPrerendered = true;
}

uint8_t* CLocationBackground::DrawIntoTexture(const SScreenBox& sprite, int width, int height, int& readWidth,
                                              int& readHeight)
{
  std::unique_ptr<CResourceTexture> temp(MakeTexture(kTempTextureName, true, width, height));
  if (!temp)
    return nullptr;
  Reload(temp.get());

  // The texture's rows are read back top first but shown bottom first, so
  // the scene is drawn upside down: its scale and its offset in y flip.
  const float W = float(Zarn::g_Device.backBufferWidth), H = float(Zarn::g_Device.backBufferHeight);
  // The scene is laid out for the whole screen but must fill the texture with just the sprite's
  // part: 1000 screen pixels over a 500 pixel texture magnify it by 2.
  const float fx = W / float(width), fy = H / float(height);
  const Vector2 scale = m_pSelectedScene->GetScale();
  const Vector2 offset = m_pSelectedScene->GetOffset();
  m_pSelectedScene->SetScaleProperty({scale.x * fx, -scale.y * fy});
  // Measured from the sprite's centre, which becomes the texture's centre. A scene at y = 0.5 with
  // the sprite at 0.25 and fy = 2 lands at -0.5.
  m_pSelectedScene->SetOffset({(offset.x - sprite.offset.x) * fx, -(offset.y - sprite.offset.y) * fy});
  m_pSelectedScene->UpdateTransform();

  Zarn::VideoMemory::CTexture* texture = temp->GetTexture();
  Zarn::Render::BindRenderTarget(texture);
  Zarn::Render::ClearRenderTarget();
  // The picture stays opaque whatever the parts' alpha.
  Zarn::Render::SetColorWriteMask(false);
  auto* scene = dynamic_cast<Ulmara::Layout::CSceneObject*>(m_pSelectedScene);
  if (Ulmara::Layout::CLayout2D* layout = scene ? scene->GetLayout() : nullptr)
    for (int i = 0; i < layout->GetObjectCount(); ++i)
      if (IObject* object = layout->GetObject(i); object && object->IsVisible())
        RenderObject(object);
  // Drawn after the scene, so they lie on top of it.
  for (IObject* extra : m_extraSprites)
    RenderObject(extra);
  Zarn::Render::SetColorWriteMask(true);
  uint8_t* pixels = texture ? texture->ReadPixels(readWidth, readHeight) : nullptr;
  // Unbound before temp is destroyed on return, so the device doesn't keep a dead target.
  Zarn::Render::BindRenderTarget(nullptr);
  return pixels;
}

void CLocationBackground::ShowPicture()
{
  if (Zarn::VideoMemory::CTexture* texture = m_pRenderTarget->GetTexture()) {
    // The display shader steps over the picture by these.
    SetFloatProperty(m_pDisplaySprite, "ShaderParameter_Float2", 2.0f / float(texture->textureWidth));
    SetFloatProperty(m_pDisplaySprite, "ShaderParameter_Float3", 2.0f / float(texture->textureHeight));
  }
  if (auto* sprite = dynamic_cast<Ulmara::Layout::CSpriteObject*>(m_pDisplaySprite)) {
    sprite->SetImageSource(new Ulmara::Layout::ImageFromTexture(m_pRenderTarget));
    sprite->Update();
  }
}

} // namespace Ovenfly
