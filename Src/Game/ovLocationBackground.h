#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Framework/Core/ulValueTypes.h"
#include "Framework/Layout/ulUserObject.h"

namespace Ulmara {
class CResourceTexture;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class CGameData;

// The restaurant's background: a scene of the restaurant layout with the
// interior-item variants of the saved levels, drawn once into an off-screen
// picture that one sprite then shows.
class CLocationBackground final : public Ulmara::Layout::CUserObject::Delegate {
public:
  // Where an object was before the picture's set-up moved it.
  struct SObjectPlacement {
    // All zero for null.
    explicit SObjectPlacement(const Ulmara::Layout::IObject* object);
    // Offset, scale and size as saved; nothing for null.
    void Restore(Ulmara::Layout::IObject* object) const;

    Ulmara::Vector2 offset;
    Ulmara::Vector2 scale;
    Ulmara::Vector2 size;
  };

  // The part of a box (centre and size, screen units) on a screen reaching
  // from -aspect to aspect and from -1 to 1.
  struct SScreenBox {
    Ulmara::Vector2 offset;
    Ulmara::Vector2 size;
  };
  static SScreenBox ClipToScreen(const SScreenBox& box, float aspect);
  // Pixels of a size in screen units on a width × height back buffer,
  // truncated; single precision as the renderer uses. 0 without a screen.
  static void PixelSize(const Ulmara::Vector2& size, int width, int height, int& pixelsX, int& pixelsY);

  explicit CLocationBackground(CGameData* gameData) : m_pGameData(gameData) {}
  ~CLocationBackground();
  CLocationBackground(const CLocationBackground&) = delete;
  CLocationBackground& operator=(const CLocationBackground&) = delete;

  // Scenes are hidden and kept, the first sprite shows the picture, later
  // sprites are drawn into it. With a scene and the display sprite the
  // picture's texture "RT_LocationBackground" is registered.
  void AddObject(Ulmara::Layout::IObject* object);
  // The scene of the restaurant's scene counter, with its interior items.
  void SelectScene();
  void ShowInteriorItems();
  void RequestResources();
  // Also takes the picture from the display sprite and unregisters it.
  void ReleaseResources();
  // The first draw after a selection draws the scene into the picture;
  // later ones draw nothing.
  void Render() override;

  bool IsPrerendered() const { return m_bPrerendered; }
  Ulmara::Layout::IObject* GetSelectedScene() const { return m_pSelectedScene; }
  Ulmara::Layout::IObject* GetDisplaySprite() const { return m_pDisplaySprite; }
  const std::vector<Ulmara::Layout::IObject*>& GetScenes() const { return m_scenes; }
  const std::vector<Ulmara::Layout::IObject*>& GetExtraSprites() const { return m_extraSprites; }
  const std::vector<Ulmara::Layout::IObject*>& GetShownInteriorItems() const { return m_shownInteriorItems; }
  const std::vector<Ulmara::Layout::IObject*>& GetRequestedObjects() const { return m_requestedObjects; }
  Ulmara::CResourceTexture* GetRenderTarget() const { return m_pRenderTarget; }

private:
  // Whether an interior-item variant belongs in the picture.
  bool IsVariantShown(const Ulmara::Layout::IObject* object, const std::map<std::string, int>& items) const;
  void CreateRenderTarget();
  // Draws the selected scene, moved and scaled to fill the temporary
  // texture, and the extra sprites; the pixels read back, or null.
  uint8_t* DrawIntoTexture(const SScreenBox& sprite, int width, int height, int& readWidth, int& readHeight);
  void ShowPicture();

  bool m_bPrerendered = false;
  std::vector<Ulmara::Layout::IObject*> m_requestedObjects;
  std::vector<Ulmara::Layout::IObject*> m_shownInteriorItems;
  std::vector<Ulmara::Layout::IObject*> m_extraSprites;
  std::vector<Ulmara::Layout::IObject*> m_scenes;
  Ulmara::Layout::IObject* m_pSelectedScene = nullptr;
  SObjectPlacement* m_pSelectedScenePlacement = nullptr; // owned
  Ulmara::Layout::IObject* m_pDisplaySprite = nullptr;
  SObjectPlacement* m_pDisplaySpritePlacement = nullptr; // owned
  Ulmara::CResourceTexture* m_pRenderTarget = nullptr;     // the resource manager's
  CGameData* m_pGameData;                                  // not owned
};

} // namespace Ovenfly
