#pragma once
#include <map>
#include <mutex>
#include <string>

class CFont;

namespace Ulmara {

// Lets font resources that name the same ".fnt" file share one engine font.
// Resources load on the loader thread and release on the game thread, so
// every operation takes the cache's lock.
class CFontCache {
public:
  CFontCache() = default;
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The font of that path (compared exactly), its use count raised; null
  // when none.
  CFont* Find(const std::string& path);
  // Enters the font with a use count of 1 and answers it. When another
  // loader entered a font of the path meanwhile, that one is shared and
  // answered instead, and the caller deletes its own.
  CFont* Add(CFont* font, const std::string& path);
  // Lowers the count of every entry holding the font; the last use erases
  // the entry and deletes the font.
  void Release(CFont* font);
  // Entries left; fonts still in use are not deleted with the cache.
  size_t GetCount();

private:
  struct SEntry {
    CFont* font;
    int uses;
  };

  std::mutex m_lock;
  std::map<std::string, SEntry> m_entries;
};

} // namespace Ulmara
