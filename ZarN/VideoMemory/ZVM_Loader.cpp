/*
 * Keeps the registry of image loaders as a linked list and picks one of them to load a picture.
 * Constructing a loader puts it at the head and destroying it takes it out, so the list owns
 * nothing. LoadData walks it from the head.
 */
#include "ZarN/VideoMemory/ZVM_Loader.h"

#include "ZarN/VideoMemory/ZVM_BMP.h"
#include "ZarN/VideoMemory/ZVM_DCTZ.h"
#include "ZarN/VideoMemory/ZVM_MPT.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace Zarn::VideoMemory {

namespace {
// Constant-initialised, so loaders constructed before main find it ready.
CDataLoader* g_firstLoader = nullptr;
} // namespace

CDataLoader::CDataLoader(const char* extension) : m_extension(extension)
{
  for (CDataLoader* l = g_firstLoader; l; l = l->m_next)
    if (!strcasecmp(l->m_extension, extension))
      ZARN_FATAL("Extension %s already registered", extension);
  m_next = g_firstLoader;
  g_firstLoader = this;
}

CDataLoader::~CDataLoader()
{
  // Following the links rather than the loaders lets the head be removed like any other element.
  for (CDataLoader** link = &g_firstLoader; *link; link = &(*link)->m_next)
    if (*link == this) {
      *link = m_next;
      break;
    }
}

CDataLoader* GetFirstLoader() { return g_firstLoader; }

CData* LoadData(const char* path, bool mipmapFlag, bool probe)
{
  if (!probe) {
    const char* dot = std::strrchr(path, '.');
    // "a/b.mpt" gives "mpt"; a path without a dot, or with its last dot in first place, is
    // compared whole.
    const char* extension = dot && dot != path ? dot + 1 : path;
    for (CDataLoader* l = g_firstLoader; l; l = l->GetNext())
      if (!strcasecmp(l->GetExtension(), extension))
        return l->Load(path, mipmapFlag);
    ZARN_FATAL("Unsupported file extension %s", path);
  }

  constexpr size_t kMaxName = 511;
  std::string base(path, strnlen(path, kMaxName));
  base += '.';
  for (CDataLoader* l = g_firstLoader; l; l = l->GetNext()) {
    std::string name = base + l->GetExtension();
    // The extension counts toward the limit too, so a long path can lose part of it.
    if (name.size() > kMaxName)
      name.resize(kMaxName);
    if (VirtualFileSystem::Exists(name.c_str()))
      return l->Load(name.c_str(), mipmapFlag);
  }
  return nullptr;
}

// The engine's own loaders, registered before main in this order, so that
// lookups ask MPT, then DCTZ, then BMP.
CDataLoaderBMP g_loaderBMP;
CDataLoaderDCTZ g_loaderDCTZ;
CDataLoaderMPT g_loaderMPT;

} // namespace Zarn::VideoMemory
