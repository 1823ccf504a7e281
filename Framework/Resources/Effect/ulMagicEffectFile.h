#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Framework/Core/ulHashTable.h"
#include "Framework/Core/ulList.h"
#include "Platform/System/CriticalSection.h"
#include "ZarN/ZMath.h"

namespace Zarn::VideoMemory {
class CData;
class CTexture;
} // namespace Zarn::VideoMemory

namespace Ulmara::MagicParticles {

class CEffectFile;
class CEmitter;

// An emitter as loaded from the file, handed out once, and the duplicates
// made of it for later users.
struct SEmitterPrototype {
  std::string name;
  CEmitter* emitter; // owned
  bool inUse;
  CList<CEmitter*> duplicates; // owned
};

// One static atlas of the file: its pixels until a texture is made of them.
struct SStaticAtlas {
  Zarn::VideoMemory::CData* data; // owned until handed to the texture
  std::string path;
  int32_t textureGroup;
  Zarn::VideoMemory::CTexture* texture;
  CEffectFile* owner;
};

enum ETextureType : int32_t { kTextureMpt, kTextureBmp, kTextureDctz, kTextureWebP, kTextureJpt, kTextureJpg };

// An opened particle file: every emitter loaded once as a prototype, the
// static atlases and the reference size from the file's XML side file. The
// library calls that touch files are made under the particle-system lock
// shared by all effect files.
class CEffectFile {
public:
  // folder: put in front of atlas image paths. The data is not kept.
  CEffectFile(Platform::System::CriticalSection* lock, const char* path, const char* folder, const void* data,
              size_t size, int32_t textureGroup, bool generateMipmaps, bool zipped);
  ~CEffectFile();
  CEffectFile(const CEffectFile&) = delete;
  CEffectFile& operator=(const CEffectFile&) = delete;

  // The prototype on the first request of a name, then duplicates; null for
  // an unknown name. lock: take the particle-system lock around the library.
  CEmitter* GetEmitter(const char* name, bool lock);
  // Gives back an emitter: duplicates are destroyed, the prototype is only
  // marked free.
  void ReleaseEmitter(CEmitter* emitter, bool lock);
  // Makes the atlas textures; on the thread that owns the graphics device.
  void CreateTextures();
  uint64_t GetMemorySize() const;

  void SetReferenceSize(int32_t width, int32_t height);

  std::string m_sPath;
  std::string m_sFolder;
  int32_t m_iTextureGroup;
  bool m_bGenerateMipmaps;
  bool m_bZipped;
  int32_t m_iHandle = 0;
  CHashTable<SEmitterPrototype*, 13> m_prototypes;
  std::vector<SStaticAtlas*> m_atlases;
  int32_t m_iAtlasCount = 0;
  // The number of this file's first atlas among all open files' atlases.
  int32_t m_iAtlasBase = 0;
  int32_t m_iTextureType = kTextureMpt;
  int32_t m_iReferenceWidth = 1600;
  int32_t m_iReferenceHeight = 960;
  int32_t m_iVertexBufferSize = 1024;
  // Library units to framework units: 2 / reference height, y flipped.
  Zarn::M4 m_matrix;
  Platform::System::CriticalSection* m_pLock;

private:
  void ReadSideFile();
  void LoadFolder(const char* folder);
  void LoadEmitter(const char* name);
  void LoadAtlases();
};

// The list of open effect files. Adding and removing renumber the atlas
// bases the way the library numbers atlases over all open files.
void AddEffectFile(CList<CEffectFile*>& list, CEffectFile* file);
void RemoveEffectFile(CList<CEffectFile*>& list, CEffectFile* file);

} // namespace Ulmara::MagicParticles
