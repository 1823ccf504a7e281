#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Platform::Spine {
class Atlas;
}

namespace Zarn::VideoMemory {
class CData;
class CTexture;
} // namespace Zarn::VideoMemory

// What the framework gives the skeletal runtime: file reading through the
// file system and the textures of atlas pages.
namespace Ulmara {

// The host object of an atlas: where its page textures go.
struct SSpineAtlasParams {
  int32_t textureGroup = 0;
  bool generateMipmap = false;
};

// The host record of one atlas page. The pixel data is read when the atlas
// loads (possibly on the loader thread); the texture is made from it later,
// on the game thread.
struct SSpineAtlasPage {
  std::string imagePath;
  Zarn::VideoMemory::CData* data = nullptr; // owned until handed to a texture
  Zarn::VideoMemory::CTexture* texture = nullptr;
};

// Installs the hooks once; every user of the runtime calls it first.
void InstallSpineHooks();

// Whole text of a file on the volumes; a path ending in ".z" is inflated.
// Nothing when no volume has it.
std::optional<std::string> ReadSpineFile(const std::string& path);

// Makes the textures of the pages that have pixel data and no texture yet.
void CreateSpineAtlasTextures(const Platform::Spine::Atlas& atlas);

// The texture of a page, null when its image was missing or no texture was
// made yet.
Zarn::VideoMemory::CTexture* GetSpinePageTexture(const void* pageHostObject);

} // namespace Ulmara
