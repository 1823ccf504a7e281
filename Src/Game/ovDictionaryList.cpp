/*
 * Looks phrases up across the loaded dictionaries, kept in a linked list that grows at the front,
 * so the head is the newest entry and the tail the oldest. The list deletes its entries but not
 * the resources they point to.
 */
#include "Src/Game/ovDictionaryList.h"

#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulDictionary.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"

namespace Ovenfly {

const char* SLoadedDictionary::GetText(const char* phraseId) const
{
  if (!pDictionary || !phraseId)
    return nullptr;
  return pDictionary->GetText(phraseId, pDictionary->GetCurrentLanguage());
}

void CDictionaryList::AddUnique(SLoadedDictionary* entry)
{
  // Compares entry pointers only, so two entries of one resource can both be listed; Remove and
  // Unload then take the newer.
  if (entry && !Contains(entry))
    m_entries.PushFront(entry);
}

bool CDictionaryList::Contains(const SLoadedDictionary* entry) const
{
  for (auto* node = m_entries.head; node; node = node->next)
    if (node->payload == entry)
      return true;
  return false;
}

void CDictionaryList::Remove(const Ulmara::CResourceDictionary* resource)
{
  for (auto* node = m_entries.head; node; node = node->next)
    if (node->payload->pResource == resource) {
      // The walk must end here, as the erased node's next may no longer be read. The entry itself
      // now belongs to the caller.
      m_entries.Erase(node);
      return;
    }
}

void CDictionaryList::Unload(const char* resourceName)
{
  Ulmara::CResourceBase* resource = FindResource(resourceName);
  if (!resource)
    return;
  // After the release the pointer is only compared, not followed.
  ReleaseResource(resource, true, false);
  for (auto* node = m_entries.head; node; node = node->next)
    if (node->payload->pResource == resource) {
      delete node->payload;
      m_entries.Erase(node);
      return;
    }
}

void CDictionaryList::Clear()
{
  for (auto* node = m_entries.head; node; node = node->next)
    delete node->payload;
  m_entries.Clear();
}

const char* CDictionaryList::GetText(const char* phraseId) const
{
  if (!phraseId)
    return nullptr;
  for (auto* node = m_entries.head; node; node = node->next) {
    const SLoadedDictionary* entry = node->payload;
    // The first dictionary with the phrase decides, even if its text comes back null.
    if (entry->pDictionary && entry->pDictionary->HasPhrase(phraseId))
      return entry->GetText(phraseId);
  }
  return nullptr;
}

Ulmara::Layout::CPhraseText* CDictionaryList::CreatePhraseText(const char* phraseId) const
{
  if (!phraseId)
    return nullptr;
  // Walks from the tail, the opposite way to GetText.
  for (auto* node = m_entries.tail; node; node = node->prev) {
    const SLoadedDictionary* entry = node->payload;
    if (entry->pDictionary && entry->pDictionary->HasPhrase(phraseId))
      return new Ulmara::Layout::CPhraseText(entry->pResource, phraseId);
  }
  return nullptr;
}

} // namespace Ovenfly
