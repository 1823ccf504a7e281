/*
 * Opens a particle file from memory and turns its contents into emitters and atlas textures that
 * can be handed out. Construction reads the XML side file first, then walks the folders for
 * emitters, then loads the atlas images. Textures come later, when CreateTextures consumes the
 * loaded pixels. Users borrow emitters by name through GetEmitter and return them through
 * ReleaseEmitter, while the file keeps ownership. The list functions at the end keep m_iAtlasBase
 * current, which emitters need to turn a library atlas number into an index of their own file.
 */
#include "Framework/Resources/Effect/ulMagicEffectFile.h"

#include "Framework/Core/ulHelpers.h"
#include "Framework/Resources/Effect/ulMagicEmitter.h"
#include "Platform/Particles/Particles.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <tinyxml2.h>

namespace Ulmara::MagicParticles {

namespace PP = Platform::Particles;
using Platform::System::CriticalSectionLock;

namespace {

// Indexed by ETextureType, as is kExtensions, so the enum and both tables must keep the same
// order. Names are compared with exact case.
constexpr const char* kTextureTypes[] = {"Mpt", "Bmp", "Dctz", "WebP", "Jpt", "Jpg"};
constexpr const char* kExtensions[] = {"mpt", "bmp", "dctz", "webp", "jpt", "jpg"};

// Fills text with the whole file, through the decompressing loader when zipped. False means that
// it could not be read.
bool ReadSideText(const std::string& path, bool zipped, std::vector<unsigned char>& text)
{
  namespace VFS = Zarn::VirtualFileSystem;
  if (zipped)
    return VFS::LoadZFile(path.c_str(), text);
  VFS::CScopedFile file(VFS::Open(path.c_str()));
  if (!file.Get())
    return false;
  text.resize(size_t(file->GetSize()));
  file->Read(text.data(), int(text.size()), true);
  return true;
}

// The element's text, or null when it has none.
const char* ChildText(const tinyxml2::XMLElement* root, const char* name)
{
  const tinyxml2::XMLElement* child = root->FirstChildElement(name);
  return child ? child->GetText() : nullptr;
}

} // namespace

CEffectFile::CEffectFile(Platform::System::CriticalSection* lock, const char* path, const char* folder,
                         const void* data, size_t size, int32_t textureGroup, bool generateMipmaps, bool zipped)
  : m_sPath(path ? path : ""), m_sFolder(folder ? folder : ""), m_iTextureGroup(textureGroup),
    m_bGenerateMipmaps(generateMipmaps), m_bZipped(zipped), m_pLock(lock)
{
  // The default matrix is set first because the side file may be absent or give no size. Reading
  // that file must come before the loading below: each new CEmitter combines m_matrix into its own
  // matrix, and LoadAtlases picks the extension from m_iTextureType.
  SetReferenceSize(m_iReferenceWidth, m_iReferenceHeight);
  ReadSideFile();
  {
    CriticalSectionLock guard(*m_pLock);
    m_iHandle = PP::Magic_OpenFileInMemory(data, size);
  }
  // Without a handle the object stays empty, and GetEmitter then returns null for every name.
  if (m_iHandle) {
    LoadFolder("");
    LoadAtlases();
  }
}

CEffectFile::~CEffectFile()
{
  // Emitters unload themselves through the library in their destructors, so they all go before the
  // file handle is closed at the end.
  for (auto* entry = m_prototypes.first; entry; entry = entry->nextInOrder) {
    SEmitterPrototype* prototype = entry->value;
    for (auto* node = prototype->duplicates.head; node; node = node->next)
      CEmitter::Destroy(node->payload);
    prototype->duplicates.Clear();
  }
  for (auto* entry = m_prototypes.first; entry; entry = entry->nextInOrder) {
    CEmitter::Destroy(entry->value->emitter);
    delete entry->value;
  }
  m_prototypes.Clear();
  // An atlas holds either pixels or a texture: CreateTextures clears data when it hands it over,
  // so the delete then acts on null.
  for (SStaticAtlas* atlas : m_atlases) {
    if (atlas->texture)
      Zarn::VideoMemory::ReleaseTexture(atlas->textureGroup, atlas->texture);
    delete atlas->data;
    delete atlas;
  }
  m_atlases.clear();
  if (m_iHandle)
    PP::Magic_CloseFile(m_iHandle);
}

void CEffectFile::SetReferenceSize(int32_t width, int32_t height)
{
  m_iReferenceWidth = width;
  m_iReferenceHeight = height;
  m_matrix = Zarn::M4();
  // Both axes are divided by the height, which keeps units square. With height 960, a library
  // point at y = 480 maps to -1, and x = 800 maps to about 1.67.
  m_matrix.m[0][0] = 2.0f / float(height);
  m_matrix.m[1][1] = -2.0f / float(height);
  m_matrix.m[2][2] = 1.0f;
  m_matrix.m[3][3] = 1.0f;
}

void CEffectFile::ReadSideFile()
{
  const size_t dot = m_sPath.rfind('.');
  // "fire.ptc" gives "fire.xml", a name without a dot gets ".xml" appended, and a zipped file
  // looks for "fire.xml.z".
  std::string path = (dot == std::string::npos ? m_sPath + "." : m_sPath.substr(0, dot + 1)) + "xml";
  if (m_bZipped)
    path += ".z";
  std::vector<unsigned char> text;
  // The side file is optional: a missing one leaves the defaults without a message, while
  // unreadable XML is reported below.
  if (!ReadSideText(path, m_bZipped, text))
    return;
  tinyxml2::XMLDocument document;
  const tinyxml2::XMLElement* root = nullptr;
  ParseXmlDocument(path.c_str(), reinterpret_cast<const char*>(text.data()), document, text.size());
  if (!document.Error())
    root = document.RootElement();
  if (!root) {
    std::fprintf(stderr, "Effect side file \"%s\" is not XML; defaults kept\n", path.c_str());
    return;
  }
  // An unknown type name matches nothing and leaves the type as it was.
  if (const char* type = ChildText(root, "TextureType"))
    for (int i = 0; i < int(std::size(kTextureTypes)); ++i)
      if (std::strcmp(type, kTextureTypes[i]) == 0)
        m_iTextureType = i;
  const char* width = ChildText(root, "ReferenceWidth");
  const char* height = ChildText(root, "ReferenceHeight");
  // Width and height count only as a pair; with one missing, the earlier size stays.
  if (width && height)
    SetReferenceSize(std::atoi(width), std::atoi(height));
  if (const char* size = ChildText(root, "VertexBufferSize"))
    m_iVertexBufferSize = std::atoi(size);
}

// Loads every emitter below the given folder, depth first. Each level ends by stepping to "..", so
// the caller's current folder is restored before its own search goes on.
void CEffectFile::LoadFolder(const char* folder)
{
  PP::FindData find{};
  const char* name;
  {
    // The lock covers single library calls only. LoadEmitter and the nested LoadFolder take it
    // themselves, so it is not held while they run.
    CriticalSectionLock guard(*m_pLock);
    PP::Magic_SetCurrentFolder(m_iHandle, folder);
    name = PP::Magic_FindFirst(m_iHandle, &find, PP::kFindEmitters | PP::kFindFolders);
  }
  while (name) {
    if (find.type == PP::kFoundEmitter) {
      LoadEmitter(name);
    } else {
      // The walk below moves the current folder; this folder's search goes
      // on from its own record.
      LoadFolder(name);
    }
    CriticalSectionLock guard(*m_pLock);
    name = PP::Magic_FindNext(m_iHandle, &find);
  }
  CriticalSectionLock guard(*m_pLock);
  PP::Magic_SetCurrentFolder(m_iHandle, "..");
}

void CEffectFile::LoadEmitter(const char* name)
{
  int32_t handle;
  {
    CriticalSectionLock guard(*m_pLock);
    handle = PP::Magic_LoadEmitter(m_iHandle, name);
  }
  if (!handle)
    return;
  // The wrapper starts as kStopped, and the library's emitter is stopped below to agree with it.
  // Interpolation mode makes CEmitter::Update pass on the real elapsed time.
  auto* emitter = new CEmitter(handle, this);
  m_prototypes.Insert(name, new SEmitterPrototype{name, emitter, false, {}});
  CriticalSectionLock guard(*m_pLock);
  PP::Magic_SetInterpolationMode(handle, true);
  PP::Magic_Stop(handle);
}

void CEffectFile::LoadAtlases()
{
  const char* extension = kExtensions[m_iTextureType];
  int32_t count;
  {
    CriticalSectionLock guard(*m_pLock);
    count = PP::Magic_GetStaticAtlasCount(m_iHandle);
  }
  m_atlases.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    PP::StaticAtlas atlas{};
    {
      CriticalSectionLock guard(*m_pLock);
      PP::Magic_GetStaticAtlas(m_iHandle, i, &atlas);
    }
    // A missing folder counts as none.
    std::string name = atlas.path ? atlas.path : "";
    if (!name.empty())
      name += "/";
    name += atlas.file ? atlas.file : "";
    // The image's own extension gives way to the side file's texture type.
    const size_t slash = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder name. With type Mpt, "a/b.tga" becomes
    // "a/b.mpt", while "v1.2/fire" becomes "v1.2/fire.mpt" and not "v1.mpt".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
      name += ".";
    else
      name.resize(dot + 1);
    name = m_sFolder + name + extension;
    // The folder goes with the path, so this never depends on the engine's
    // texture folder.
    Zarn::VideoMemory::CData* data = Zarn::VideoMemory::LoadData(name.c_str(), m_bGenerateMipmaps, false);
    // Pushed even if loading gave no data, so positions in m_atlases keep matching the library's
    // atlas numbers. CreateTextures passes over entries without data.
    m_atlases.push_back(new SStaticAtlas{data, name, m_iTextureGroup, nullptr, this});
  }
  m_iAtlasCount = count;
}

CEmitter* CEffectFile::GetEmitter(const char* name, bool lock)
{
  auto* entry = m_prototypes.Find(name);
  if (!entry)
    return nullptr;
  SEmitterPrototype* prototype = entry->value;
  // The first user gets the prototype itself, which saves a copy. While it is out, further
  // requests are served by duplicates, which are recorded so that ReleaseEmitter and the
  // destructor can find them.
  if (!prototype->inUse) {
    prototype->inUse = true;
    return prototype->emitter;
  }
  CEmitter* duplicate = prototype->emitter->Duplicate(lock);
  if (duplicate)
    prototype->duplicates.PushFront(duplicate);
  return duplicate;
}

// With lock false the particle-system lock is not taken here, which suits a caller that already
// holds it.
void CEffectFile::ReleaseEmitter(CEmitter* emitter, bool lock)
{
  if (!emitter)
    return;
  std::unique_lock<Platform::System::CriticalSection> guard(*m_pLock, std::defer_lock);
  if (lock)
    guard.lock();
  const char* text = PP::Magic_GetEmitterName(emitter->m_iHandle);
  // The name is copied while the lock is held, and before the emitter can be destroyed, because
  // the lookup below runs unlocked.
  const std::string name = text ? text : "";
  if (lock)
    guard.unlock();
  auto* entry = m_prototypes.Find(name.c_str());
  if (!entry)
    return;
  SEmitterPrototype* prototype = entry->value;
  for (auto* node = prototype->duplicates.head; node; node = node->next) {
    if (node->payload != emitter)
      continue;
    if (lock)
      guard.lock();
    CEmitter::Destroy(emitter);
    if (lock)
      guard.unlock();
    // The search must end here, since the node that the loop would step from has been erased.
    prototype->duplicates.Erase(node);
    return;
  }
  // The prototype is not reset: its state, matrices and callbacks stay as the last user left them.
  if (emitter == prototype->emitter)
    prototype->inUse = false;
}

void CEffectFile::CreateTextures()
{
  for (SStaticAtlas* atlas : m_atlases) {
    // Entries that already have a texture are skipped, so a repeated call creates nothing twice.
    if (!atlas->data || atlas->path.empty() || atlas->texture)
      continue;
    atlas->texture = Zarn::VideoMemory::CreateTexture(atlas->textureGroup, atlas->path.c_str(), atlas->data);
    atlas->data = nullptr;
  }
}

uint64_t CEffectFile::GetMemorySize() const
{
  uint64_t total = 0;
  for (const SStaticAtlas* atlas : m_atlases) {
    if (!atlas->texture)
      continue;
    // Counts four bytes per pixel: 512 x 512 gives 1048576 bytes, or 1398101 with mipmaps.
    const uint64_t bytes = uint64_t(atlas->texture->textureWidth) * uint64_t(atlas->texture->textureHeight) * 4;
    // Each atlas's mipmap chain adds a third of its own size.
    total += m_bGenerateMipmaps ? bytes + bytes / 3 : bytes;
  }
  return total;
}

namespace {

// Bases are running sums in list order: files with 3, 2 and 4 atlases get 0, 3 and 5. Removing the
// first one shifts the others to 0 and 2.
void RenumberAtlases(CList<CEffectFile*>& list)
{
  int32_t base = 0;
  for (auto* node = list.head; node; node = node->next) {
    node->payload->m_iAtlasBase = base;
    base += node->payload->m_iAtlasCount;
  }
}

} // namespace

// Adding a file that is already listed keeps its place and only renumbers.
void AddEffectFile(CList<CEffectFile*>& list, CEffectFile* file)
{
  bool listed = false;
  for (auto* node = list.head; node; node = node->next)
    listed = listed || node->payload == file;
  if (!listed)
    list.PushBack(file);
  RenumberAtlases(list);
}

// Only unlinks the file; deleting it is left to the caller.
void RemoveEffectFile(CList<CEffectFile*>& list, CEffectFile* file)
{
  list.Remove(file);
  RenumberAtlases(list);
}

} // namespace Ulmara::MagicParticles
