#pragma once
#include "ZarN/VideoMemory/ZVM_Data.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

#include <cstdint>

// Textures shared by name and the groups that keep them alive. Create,
// release and the texture folder belong to the game thread.
namespace Zarn::VideoMemory {

// The texture called name (compared without regard to ASCII case), made
// from data when it does not exist yet; data is taken either way and
// deleted when not needed. The group gets one reference.
CTexture* CreateTexture(int32_t groupId, const char* name, CData* data);
// As CreateTexture for a render target of width x height; an existing
// texture of that id must be a render target (its size is kept).
CTexture* CreateRenderTarget(int32_t groupId, const char* id, int width, int height);
// Drops one reference of the group; the last reference destroys the texture.
void ReleaseTexture(int32_t groupId, CTextureBase* texture);
// Drops one reference of the group from every texture.
void ReleaseGroup(int32_t groupId);
// Null when no texture has the name.
CTexture* FindTexture(const char* name);
// A new group id (ids start at 1; 0 is the glyph cache's). Running out is
// fatal.
int32_t AllocateTextureGroup();
// How many textures exist (for diagnostics and tests).
int CountTextures();

// The folder the framework's loaders put in front of file names; a
// non-empty folder always ends in '\\'. Each thread has its own.
void SetTextureFolder(const char* folder);
const char* GetTextureFolder();

} // namespace Zarn::VideoMemory
