/*
 * Keeps the mounted volumes in a doubly linked list threaded through the volumes themselves, and
 * splits paths into segments that cannot climb above a volume's root. The list does not own its
 * volumes; a destroyed volume takes itself out.
 */
#include "ZarN/ZVFS/ZVFS_Volume.h"

#include "Platform/System/Log.h"
#include "ZarN/ZFatal.h"

namespace Zarn::VirtualFileSystem::Volume {

namespace {
// Mounting happens on the game thread only, so the list has no lock.
CBase* g_mountHead = nullptr;
} // namespace

CBase* GetFirstMounted() { return g_mountHead; }

CBase::~CBase()
{
  if (IsMounted())
    Unmount();
}

bool CBase::IsMounted() const
{
  // A volume mounted alone has no neighbours, so only the head shows that it is linked.
  return m_prev || m_next || g_mountHead == this;
}

void CBase::Mount()
{
  // Linking a volume twice would make the list loop.
  if (IsMounted())
    Unmount();
  m_prev = nullptr;
  m_next = g_mountHead;
  if (g_mountHead)
    g_mountHead->m_prev = this;
  g_mountHead = this;
}

void CBase::Unmount()
{
  // Without this search, an unlinked volume with null links would set the head to null and drop
  // the whole list.
  bool found = false;
  for (CBase* v = g_mountHead; v; v = v->m_next)
    if (v == this) {
      found = true;
      break;
    }
  if (!found)
    ZARN_FATAL("This volume is not in the list of mounted volumes");

  if (m_prev)
    m_prev->m_next = m_next;
  else
    g_mountHead = m_next;
  if (m_next)
    m_next->m_prev = m_prev;
  m_prev = m_next = nullptr;
}

bool SplitVolumePath(const char* path, std::vector<std::string>& segments)
{
  segments.clear();
  std::string segment;
  // The terminator is handled like a separator, so the last segment is stored too: "a/./b//../c"
  // gives a, c.
  for (const char* c = path;; ++c) {
    if (*c && *c != '/' && *c != '\\') {
      segment += *c;
      continue;
    }
    if (segment == "..") {
      if (segments.empty())
        return false;
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    segment.clear();
    if (!*c)
      return true;
  }
}

bool CBase::SplitInsideRoot(const char* path, std::vector<std::string>& segments) const
{
  if (SplitVolumePath(path, segments))
    return true;
  Platform::System::Log("%s://: refused \"%s\", which leaves the volume's root\n", GetName(), path);
  return false;
}

} // namespace Zarn::VirtualFileSystem::Volume
