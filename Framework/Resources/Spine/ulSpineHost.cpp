/*
 * Connects the skeletal runtime to the engine's files and video memory through three hooks. The
 * page hook reads a picture into pixel data and hangs a record holding it on the page.
 * CreateSpineAtlasTextures later turns that data into textures, which drawing fetches through the
 * same record. Disposing of the page frees whichever of the two the record still holds.
 */
#include "Framework/Resources/Spine/ulSpineHost.h"

#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SpineHooks.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Ulmara {
namespace {

namespace VFS = Zarn::VirtualFileSystem;
namespace VM = Zarn::VideoMemory;

bool EndsWith(const std::string& text, const char* suffix)
{
  const size_t n = std::char_traits<char>::length(suffix);
  return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

const SSpineAtlasParams* ParamsOf(const Platform::Spine::AtlasPage& page)
{
  // Null when the page has no atlas or the atlas no host object; callers then use texture group 0
  // and no mipmaps.
  return page.atlas ? static_cast<const SSpineAtlasParams*>(page.atlas->HostObject()) : nullptr;
}

void CreatePageTexture(Platform::Spine::AtlasPage& page, const std::string& path)
{
  std::string file = path;
  std::replace(file.begin(), file.end(), '\\', '/');
  // Reset before the early returns, so a page whose picture is missing or unreadable ends with no
  // record and size 0, which the other functions here skip.
  page.hostObject = nullptr;
  page.width = page.height = 0;
  if (!VFS::Exists(file.c_str()))
    return;
  const SSpineAtlasParams* params = ParamsOf(page);
  const std::string full = std::string(VM::GetTextureFolder()) + file;
  VM::CData* data = VM::LoadData(full.c_str(), params && params->generateMipmap, false);
  if (!data)
    return;
  auto* record = new SSpineAtlasPage;
  record->imagePath = file;
  record->data = data;
  page.hostObject = record;
  // The picture's own size: region coordinates are fractions of the picture,
  // and drawing maps them into a padded texture by its largest UV.
  page.width = data->imageWidth;
  page.height = data->imageHeight;
}

void DisposePageTexture(Platform::Spine::AtlasPage& page)
{
  auto* record = static_cast<SSpineAtlasPage*>(page.hostObject);
  if (!record)
    return;
  const SSpineAtlasParams* params = ParamsOf(page);
  if (record->texture)
    VM::ReleaseTexture(params ? params->textureGroup : 0, record->texture);
  // The record owns the data only until a texture has taken it; after that the pointer is null and
  // this delete does nothing.
  delete record->data;
  delete record;
  page.hostObject = nullptr;
}

} // namespace

std::optional<std::string> ReadSpineFile(const std::string& path)
{
  if (EndsWith(path, ".z")) {
    std::vector<unsigned char> bytes;
    if (!VFS::LoadZFile(path.c_str(), bytes))
      return std::nullopt;
    return std::string(bytes.begin(), bytes.end());
  }
  VFS::CFile* file = VFS::Open(path.c_str());
  if (!file)
    return std::nullopt;
  VFS::CScopedFile closer(file);
  // A negative size counts as 0, since the cast to size_t would otherwise turn it into a huge
  // length. An empty file yields an empty string, not nullopt.
  std::string text(static_cast<size_t>(std::max(file->GetSize(), 0)), '\0');
  if (!text.empty())
    file->Read(text.data(), static_cast<int>(text.size()), true);
  return text;
}

void InstallSpineHooks()
{
  // Threads arriving together wait here until the hooks are set, so none goes on with them half
  // installed.
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::Spine::Hooks hooks;
    hooks.readFile = ReadSpineFile;
    hooks.createPageTexture = CreatePageTexture;
    hooks.disposePageTexture = DisposePageTexture;
    Platform::Spine::SetHooks(std::move(hooks));
  });
}

void CreateSpineAtlasTextures(const Platform::Spine::Atlas& atlas)
{
  for (const auto& page : atlas.Pages()) {
    auto* record = static_cast<SSpineAtlasPage*>(page->hostObject);
    // Handed-over data is null, so calling this again for the same atlas makes no texture twice.
    if (!record || !record->data || record->texture)
      continue;
    const SSpineAtlasParams* params = ParamsOf(*page);
    record->texture = VM::CreateTexture(params ? params->textureGroup : 0, record->imagePath.c_str(), record->data);
    record->data = nullptr; // the texture took it
    record->imagePath.clear();
  }
}

VM::CTexture* GetSpinePageTexture(const void* pageHostObject)
{
  return pageHostObject ? static_cast<const SSpineAtlasPage*>(pageHostObject)->texture : nullptr;
}

} // namespace Ulmara
