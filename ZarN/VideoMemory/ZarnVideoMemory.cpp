/*
 * Keeps one texture per folded name and records which groups still need it. Creating looks the
 * name up first and builds only on a miss; either way the group's id is appended to the texture's
 * owners. Releasing removes ids again, and an entry whose owners run out leaves both the list and
 * the index, which destroys the texture. The two containers must change together, and no lock
 * guards them, so calls have to stay on one thread.
 */
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZTextConvert.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace Zarn::VideoMemory {

namespace {

struct SCacheEntry {
  std::string key;
  std::unique_ptr<CTexture> texture;
};

// Entries newest first, with an index by folded name.
struct STextureCache {
  std::list<SCacheEntry> entries;
  // Iterators of a std::list stay valid while other entries come and go, so they can be stored
  // here.
  std::unordered_map<std::string, std::list<SCacheEntry>::iterator> byKey;
};

STextureCache& Cache()
{
  static STextureCache cache;
  return cache;
}

// Per thread: a texture loading on the loader thread sets its own folder
// without changing the one a game-thread load reads.
thread_local char g_textureFolder[256] = "";

CTexture* Add(const char* name, std::unique_ptr<CTexture> texture)
{
  if (!texture->GetTexture())
    ZARN_FATAL("Failed to create %s", name);
  STextureCache& cache = Cache();
  cache.entries.push_front({UpperAscii(name), std::move(texture)});
  cache.byKey[cache.entries.front().key] = cache.entries.begin();
  return cache.entries.front().texture.get();
}

// Removes the newest reference of the group; false when it holds none.
bool DropReference(CTextureBase& texture, int32_t groupId)
{
  auto it = std::find(texture.owners.rbegin(), texture.owners.rend(), groupId);
  if (it == texture.owners.rend())
    return false;
  // A reverse iterator's base is one past its element, hence the step. With owners 5, 7, 5 and
  // group 5 the last 5 goes, leaving 5, 7.
  texture.owners.erase(std::next(it).base());
  return true;
}

void Destroy(std::list<SCacheEntry>::iterator entry)
{
  STextureCache& cache = Cache();
  // The index goes first, since the key it is looked up by lives in the list entry.
  cache.byKey.erase(entry->key);
  cache.entries.erase(entry);
}

} // namespace

CTexture* FindTexture(const char* name)
{
  if (!name)
    return nullptr;
  STextureCache& cache = Cache();
  auto it = cache.byKey.find(UpperAscii(name));
  return it == cache.byKey.end() ? nullptr : it->second->texture.get();
}

CTexture* CreateTexture(int32_t groupId, const char* name, CData* data)
{
  // Deletes the data on return when the name already exists; release below hands it to the new
  // texture instead.
  std::unique_ptr<CData> owned(data);
  CTexture* texture = FindTexture(name);
  if (!texture) {
    // No data to make it from (an image loader found no file) is a failed
    // creation, not an empty texture.
    if (!owned)
      ZARN_FATAL("Failed to create %s", name);
    texture = Add(name, std::make_unique<CTexture>(owned.release()));
  }
  texture->owners.push_back(groupId);
  return texture;
}

CTexture* CreateRenderTarget(int32_t groupId, const char* id, int width, int height)
{
  CTexture* texture = FindTexture(id);
  if (texture && !(texture->flags & kTextureRenderTarget))
    ZARN_FATAL("Texture with id \"%s\" exists and it is not a render target", id);
  if (!texture)
    texture = Add(id, std::make_unique<CTexture>(width, height));
  texture->owners.push_back(groupId);
  return texture;
}

void ReleaseTexture(int32_t groupId, CTextureBase* texture)
{
  if (!DropReference(*texture, groupId))
    ZARN_FATAL("Texture doesn't belong to a group");
  if (!texture->owners.empty())
    return;
  STextureCache& cache = Cache();
  for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
    if (it->texture.get() == texture) {
      Destroy(it);
      return;
    }
}

void ReleaseGroup(int32_t groupId)
{
  STextureCache& cache = Cache();
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    auto next = std::next(it);
    // A texture is destroyed only when this call took its last reference; one that had no owners
    // to begin with stays.
    if (DropReference(*it->texture, groupId) && it->texture->owners.empty())
      Destroy(it);
    it = next;
  }
}

int32_t AllocateTextureGroup()
{
  static int32_t counter = 0;
  if (counter == INT32_MAX)
    ZARN_FATAL("Out of groups");
  return ++counter;
}

int CountTextures() { return static_cast<int>(Cache().entries.size()); }

void SetTextureFolder(const char* folder)
{
  // Two bytes are kept back for the separator and the terminator: a longer folder is cut to 254
  // characters, and 254 + 2 fills the 256 bytes.
  const size_t n = strnlen(folder, sizeof g_textureFolder - 2);
  std::memcpy(g_textureFolder, folder, n);
  g_textureFolder[n] = '\0';
  if (n > 0 && g_textureFolder[n - 1] != '\\') {
    g_textureFolder[n] = '\\';
    g_textureFolder[n + 1] = '\0';
  }
}

const char* GetTextureFolder() { return g_textureFolder; }

} // namespace Zarn::VideoMemory
