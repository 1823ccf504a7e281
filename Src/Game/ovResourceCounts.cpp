/*
 * Raises and lowers the request counts of resources, directly, through layout objects or down
 * dependency lists, and starts the framework's load and unload passes on those counts. Before a
 * pass, the counts of language fonts that are not needed are moved to a parked list, so the pass
 * sees those fonts as unrequested. The release functions and the next pass first put parked counts
 * back through FlushPendingFontRequests. Fonts, parked counts and the extra request live in one
 * shared state.
 */
#include "Src/Game/ovResourceCounts.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/ulList.h"
#include "Framework/Layout/ulAssetObject.h"
#include "Framework/Layout/ulImageSource.h"
#include "Framework/Layout/ulSpriteObject.h"
#include "Framework/Layout/ulTextObject.h"
#include "Framework/Layout/ulTextSource.h"
#include "Framework/Text/ulResourceDictionary.h"
#include "Framework/Text/ulResourceFont.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovResources.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"

namespace Ovenfly {
namespace {

using Ulmara::CResourceBase;
using Ulmara::Layout::IObject;

// Indexed by ELanguageFont, so the order must match the enum: entry 0 is the font of FONT_JP,
// entry 3 that of FONT_ZH_HANT.
constexpr const char* kLanguageFontNames[kLanguageFontCount] = {
    "Font:GUI.Fonts.DFKai_[jp]",
    "Font:GUI.Fonts.HANBatangB_[ko]",
    "Font:GUI.Fonts.simkai_[zh-Hans]",
    "Font:GUI.Fonts.Yuanti_[zh-Hant]",
};

struct SLanguageFonts {
  CResourceBase* fonts[kLanguageFontCount] = {};
  // Counts taken off each font by Park, newest first.
  Ulmara::CList<int> parked[kLanguageFontCount];
  // The font the picked language holds one request on.
  CResourceBase* extra = nullptr;
};

SLanguageFonts& Fonts()
{
  static SLanguageFonts fonts;
  return fonts;
}

Ulmara::CAsyncLoader* Loader()
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  return manager ? manager->GetAsyncLoader() : nullptr;
}

// One request less; at 0 or below the resource leaves the loader's queue.
void DropRequest(CResourceBase* resource)
{
  if (--resource->m_iRequestCount <= 0)
    if (Ulmara::CAsyncLoader* loader = Loader())
      loader->Cancel(resource);
}

int SavedLanguage()
{
  return g_pGameData && g_pGameData->GetSaveData() ? g_pGameData->GetSaveData()->language : -1;
}

// Takes all requests off one font and remembers how many there were. A count of 3 is pushed as 3
// and the font drops to 0; a missing font leaves no entry.
void Park(ELanguageFont which)
{
  SLanguageFonts& state = Fonts();
  CResourceBase* font = state.fonts[which];
  if (!font)
    return;
  // A negative count is parked as 0, so the later flush adds nothing for it.
  const int count = font->m_iRequestCount > 0 ? font->m_iRequestCount : 0;
  state.parked[which].PushFront(count);
  // Lowered step by step through DropRequest so that reaching 0 also takes the font out of the
  // loader's queue.
  for (int i = 0; i < count; ++i)
    DropRequest(font);
}

// The extra font a language needs; -1 for the others.
int FontOfLanguage(int language)
{
  switch (language) {
  case Zarn::LANG_JP: return FONT_JP;
  case Zarn::LANG_KO: return FONT_KO;
  case Zarn::LANG_ZH_HANS: return FONT_ZH_HANS;
  case Zarn::LANG_ZH_HANT: return FONT_ZH_HANT;
  default: return -1;
  }
}

} // namespace

void RequestResource(CResourceBase* resource, bool withDependencies, bool force)
{
  if (!resource)
    return;
  // No flush is needed before raising a count, because parked counts are added back, not assigned:
  // 3 parked and 1 requested meanwhile make 4 after the flush.
  ++resource->m_iRequestCount;
  if (withDependencies && resource->HasDependencies())
    resource->RequestDependencies(force);
}

void ReleaseResource(CResourceBase* resource, bool withDependencies, bool force)
{
  // Parked counts must be back before one is taken off. With 3 parked and the font at 0, the
  // release would otherwise go to -1 and cancel the load; after the flush it goes from 3 to 2.
  FlushPendingFontRequests();
  if (!resource)
    return;
  DropRequest(resource);
  if (withDependencies && resource->HasDependencies())
    resource->ReleaseDependencies(Loader(), force);
}

CResourceBase* GetObjectResource(const IObject* object)
{
  if (!object)
    return nullptr;
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_SPRITE2D:
    if (auto* sprite = dynamic_cast<const Ulmara::Layout::CSpriteObject*>(object)) {
      const Ulmara::Layout::ImageSource* source = sprite->GetImageSource();
      // Only texture and atlas sources are asked for a resource; a sprite with another kind of
      // source counts as having none.
      if (source && (source->GetTypeID() == Ulmara::Layout::ImageSource::TYPE_TEXTURE ||
                     source->GetTypeID() == Ulmara::Layout::ImageSource::TYPE_ATLAS))
        return source->GetBoundResource();
    }
    return nullptr;
  case Ulmara::Layout::OBJECT_TEXT:
    if (auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object))
      return text->GetFontResource();
    return nullptr;
  case Ulmara::Layout::OBJECT_TEXANIM:
  case Ulmara::Layout::OBJECT_LAYOUT2D:
  case Ulmara::Layout::OBJECT_EFFECT:
  case Ulmara::Layout::OBJECT_SOUND:
  case Ulmara::Layout::OBJECT_SPINEANIM:
    if (auto* asset = dynamic_cast<const Ulmara::Layout::CAssetObject*>(object))
      return asset->m_pAsset->GetValue();
    return nullptr;
  default:
    return nullptr;
  }
}

CResourceBase* OwnPhraseDictionary(const IObject* object)
{
  // The casts pass null on, so a null object or one of another kind ends as a null dictionary.
  const auto* text = dynamic_cast<const Ulmara::Layout::CTextObject*>(object);
  const auto* phrase = text ? dynamic_cast<const Ulmara::Layout::CPhraseText*>(text->GetTextSource()) : nullptr;
  CResourceBase* dictionary = phrase ? phrase->GetDictionary() : nullptr;
  return dictionary && !dictionary->m_bLoadExplicitly ? dictionary : nullptr;
}

void RequestObjectResource(const IObject* object)
{
  CResourceBase* resource = GetObjectResource(object);
  if (!resource)
    return;
  // A nested layout loaded with its dialog's containers still needs the
  // pictures inside it; it gives them back when it is released.
  const bool nested = object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D;
  RequestResource(resource, nested || !resource->IsLoaded());
}

void ReleaseObjectResource(const IObject* object, bool withDependencies, bool force)
{
  if (object && object->GetTypeID() == Ulmara::Layout::OBJECT_TEXT)
    FlushPendingFontRequests(); // parked requests count before the test below
  CResourceBase* resource = GetObjectResource(object);
  if (!resource)
    return;
  // A nested layout is given up whenever it is loaded, whatever its count.
  if (object->GetTypeID() == Ulmara::Layout::OBJECT_LAYOUT2D) {
    if (resource->IsLoaded())
      ReleaseResource(resource, true, false);
    return;
  }
  // Nothing is left to give back, so a repeated release of the same object stops here instead of
  // pushing the count below 0.
  if (resource->m_iRequestCount <= 0)
    return;
  switch (object->GetTypeID()) {
  case Ulmara::Layout::OBJECT_SPRITE2D:
    ReleaseResource(resource, withDependencies, force);
    break;
  case Ulmara::Layout::OBJECT_TEXT:
    // A font other screens share is given up only when forced.
    if (!resource->m_bLoadExplicitly || force)
      ReleaseResource(resource, withDependencies, force);
    break;
  case Ulmara::Layout::OBJECT_TEXANIM:
  case Ulmara::Layout::OBJECT_EFFECT:
  case Ulmara::Layout::OBJECT_SPINEANIM:
    // The caller's force is not passed on for these kinds, so their shared dependencies are not
    // released by force.
    ReleaseResource(resource, withDependencies, false);
    break;
  case Ulmara::Layout::OBJECT_SOUND:
    ReleaseResource(resource, withDependencies, force);
    break;
  default:
    break;
  }
}

// Counts a leaf once for each path that leads to it: a picture in two sublists gains 2.
// ReleaseResourceLeaves walks the same way and takes 2 off again, provided the lists have not
// changed in between.
void RequestResourceLeaves(CResourceBase* resource)
{
  if (!resource)
    return;
  if (resource->HasDependencies()) {
    for (CResourceBase* dependency : resource->m_dependencies)
      RequestResourceLeaves(dependency);
  } else if (!resource->m_bLoadExplicitly) {
    ++resource->m_iRequestCount;
  }
}

void RequestResourceContainers(CResourceBase* resource)
{
  if (!resource || !resource->HasDependencies())
    return;
  ++resource->m_iRequestCount;
  for (CResourceBase* dependency : resource->m_dependencies)
    RequestResourceContainers(dependency);
}

void ReleaseResourceLeaves(CResourceBase* resource)
{
  if (!resource)
    return;
  if (resource->HasDependencies()) {
    for (CResourceBase* dependency : resource->m_dependencies)
      ReleaseResourceLeaves(dependency);
  } else if (!resource->m_bLoadExplicitly) {
    // The leaf may itself be a parked font, so its count has to be restored before it is lowered.
    FlushPendingFontRequests();
    DropRequest(resource);
  }
}

void ReleaseResourceContainers(CResourceBase* resource)
{
  if (!resource || !resource->HasDependencies())
    return;
  FlushPendingFontRequests();
  DropRequest(resource);
  // A sublist without requests is skipped together with everything below it, which keeps its count
  // from going negative.
  for (CResourceBase* dependency : resource->m_dependencies)
    if (dependency->m_iRequestCount > 0)
      ReleaseResourceContainers(dependency);
}

void LoadRequestedResourcesNow()
{
  // Must come before the load, which would otherwise also load the fonts of other languages. Their
  // counts stay parked after the pass until the next flush.
  UpdateLanguageFontRequests(SavedLanguage());
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    manager->LoadRequested();
}

void UnloadUnusedAndLoadRequestedNow()
{
  UpdateLanguageFontRequests(SavedLanguage());
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance()) {
    // Unloading comes first, and the fonts parked above go with it unless something else keeps
    // them.
    manager->UnloadUnused();
    manager->LoadRequested();
  }
}

void QueueRequestedResources()
{
  UpdateLanguageFontRequests(SavedLanguage());
  if (Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance())
    manager->QueueRequested();
}

// Idle needs all three: no load running, an empty queue and nothing pending in the manager.
// Without a manager the answer is true, so a caller waiting for the end is not held up.
bool IsResourceLoaderIdle()
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  if (!manager)
    return true;
  Ulmara::CAsyncLoader* loader = manager->GetAsyncLoader();
  return loader->IsIdle() && loader->IsQueueEmpty() && !manager->IsAsyncPending();
}

void FindLanguageFonts()
{
  for (int i = 0; i < kLanguageFontCount; ++i)
    SetLanguageFont(ELanguageFont(i), FindResource(kLanguageFontNames[i]));
}

void SetLanguageFont(ELanguageFont which, CResourceBase* font) { Fonts().fonts[which] = font; }

CResourceBase* GetLanguageFont(ELanguageFont which) { return Fonts().fonts[which]; }

// Changes no request count: parked counts are discarded, not given back to the fonts, and the
// extra request is not taken off its font.
void ResetLanguageFonts()
{
  SLanguageFonts& state = Fonts();
  for (int i = 0; i < kLanguageFontCount; ++i) {
    state.fonts[i] = nullptr;
    state.parked[i].Clear();
  }
  state.extra = nullptr;
}

void UpdateLanguageFontRequests(int language)
{
  // Keeps at most one parked entry per font. Without it a second pass would find a font parked
  // with 3 at count 0 and push a 0 on top; the next flush would return that 0 and leave the 3
  // behind.
  FlushPendingFontRequests();
  switch (language) {
  case Zarn::LANG_JP:
    Park(FONT_KO), Park(FONT_ZH_HANS), Park(FONT_ZH_HANT);
    break;
  case Zarn::LANG_ZH_HANS:
    Park(FONT_ZH_HANT), Park(FONT_JP), Park(FONT_KO);
    break;
  case Zarn::LANG_ZH_HANT:
    Park(FONT_ZH_HANS), Park(FONT_JP), Park(FONT_KO);
    break;
  case Zarn::LANG_KO:
    Park(FONT_JP), Park(FONT_ZH_HANS), Park(FONT_ZH_HANT);
    break;
  default:
    // Also taken for the -1 that SavedLanguage gives without save data, so all four fonts are
    // parked then.
    Park(FONT_JP), Park(FONT_KO), Park(FONT_ZH_HANS), Park(FONT_ZH_HANT);
    break;
  }
}

void FlushPendingFontRequests()
{
  SLanguageFonts& state = Fonts();
  for (int i = 0; i < kLanguageFontCount; ++i) {
    Ulmara::CList<int>& parked = state.parked[i];
    if (!parked.head)
      continue;
    const int count = parked.head->payload;
    parked.PopFront();
    // If the font was set to null since it was parked, its count is lost with the entry.
    if (count > 0 && state.fonts[i])
      state.fonts[i]->m_iRequestCount += count;
  }
}

void SelectLanguageFont(int language)
{
  FlushPendingFontRequests();
  SLanguageFonts& state = Fonts();
  if (state.extra && state.extra->IsLoaded())
    DropRequest(state.extra);
  state.extra = nullptr;
  if (const int which = FontOfLanguage(language); which >= 0 && state.fonts[which]) {
    state.extra = state.fonts[which];
    // This request is the font's own hold, independent of text objects, so the font stays
    // requested even when no text uses it.
    ++state.extra->m_iRequestCount;
  }
  // The pass parks by the saved language, not by the argument, so the save must already hold the
  // picked language; otherwise the font requested above is parked again and not loaded.
  UnloadUnusedAndLoadRequestedNow();
}

} // namespace Ovenfly
