#pragma once
#include "Framework/Core/ulList.h"
#include "Src/Game/ovManagers.h"

namespace Ulmara {
class CDictionary;
class CResourceDictionary;
} // namespace Ulmara
namespace Ulmara::Layout {
class CPhraseText;
}

namespace Ovenfly {

// A loaded dictionary resource with its dictionary; owns neither.
struct SLoadedDictionary : IGamePart {
  SLoadedDictionary() = default;
  SLoadedDictionary(Ulmara::CResourceDictionary* resource, Ulmara::CDictionary* dictionary)
    : pResource(resource), pDictionary(dictionary)
  {
  }

  // The phrase in the dictionary's current language; null when it has none.
  const char* GetText(const char* phraseId) const;
  // The same, empty when it has none.
  const char* GetTextOrEmpty(const char* phraseId) const
  {
    const char* text = GetText(phraseId);
    return text ? text : "";
  }

  Ulmara::CResourceDictionary* pResource = nullptr;
  Ulmara::CDictionary* pDictionary = nullptr;
};

// The dictionaries the game looks its phrases up in besides the system ones:
// screens add theirs once loaded and unload them by name when they close.
// Newest first; the list owns its entries.
class CDictionaryList : public IGamePart {
public:
  CDictionaryList() = default;
  ~CDictionaryList() override { Clear(); }
  CDictionaryList(const CDictionaryList&) = delete;
  CDictionaryList& operator=(const CDictionaryList&) = delete;

  // At the front, unless the list already holds that very entry.
  void AddUnique(SLoadedDictionary* entry);
  bool Contains(const SLoadedDictionary* entry) const;
  // Unlinks the entry of that resource without deleting it.
  void Remove(const Ulmara::CResourceDictionary* resource);
  // Lowers the request of the resource of that name (nothing when it is not
  // registered), then deletes and unlinks its entry.
  void Unload(const char* resourceName);
  void Clear();

  // From the newest dictionary that has the phrase; null when none has it.
  const char* GetText(const char* phraseId) const;
  // A phrase source on the oldest dictionary that has the phrase; null when
  // none has it.
  Ulmara::Layout::CPhraseText* CreatePhraseText(const char* phraseId) const;

  int GetCount() const { return m_entries.count; }

private:
  Ulmara::CList<SLoadedDictionary*> m_entries;
};

} // namespace Ovenfly
