/*
 * Counts the users of each font by path under one lock, so that Find and Add each owe one Release.
 */
#include "Framework/Text/ulFontCache.h"

#include "ZarN/Font.h"

namespace Ulmara {

CFont* CFontCache::Find(const std::string& path)
{
  std::lock_guard<std::mutex> lock(m_lock);
  auto it = m_entries.find(path);
  if (it == m_entries.end())
    return nullptr;
  ++it->second.uses;
  return it->second.font;
}

CFont* CFontCache::Add(CFont* font, const std::string& path)
{
  std::lock_guard<std::mutex> lock(m_lock);
  // try_emplace leaves an existing entry untouched, so the font entered first stays the shared
  // one.
  auto [it, added] = m_entries.try_emplace(path, SEntry{font, 1});
  if (!added)
    ++it->second.uses;
  return it->second.font;
}

void CFontCache::Release(CFont* font)
{
  CFont* unused = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      // The count drops only where the font matches, as the second test is skipped otherwise.
      if (it->second.font == font && --it->second.uses <= 0) {
        unused = font;
        it = m_entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Deleting happens after the lock is released, which keeps the locked section short.
  delete unused;
}

size_t CFontCache::GetCount()
{
  std::lock_guard<std::mutex> lock(m_lock);
  return m_entries.size();
}

} // namespace Ulmara
