/*
 * Keeps named texts in an ordered map and hands out copies of them.
 */
#include "ZarN/TextView/ReplacementCache.h"

namespace Zarn::Text {

bool ReplacementCache::Lookup(const std::string& name, AttributedText& out)
{
  const auto found = m_texts.find(name);
  if (found == m_texts.end())
    return false;
  // out may be the stored text itself, which then needs no copy.
  if (&found->second != &out)
    out = found->second;
  return true;
}

void ReplacementCache::Add(const std::string& name, AttributedText text) { m_texts.emplace(name, std::move(text)); }

// A text added earlier under one of these names stays.
void ReplacementCache::AddDefaults()
{
  Add("new-line", AttributedText("\n", {}));
  Add("nbsp", AttributedText("\xC2\xA0", {}));
  Add("zwsp", AttributedText("\xE2\x80\x8B", {}));
}

} // namespace Zarn::Text
