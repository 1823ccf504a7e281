#pragma once

namespace Ulmara {
class CResourceBase;
}
namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

// The game raises and lowers request counts and then asks the framework to
// load what is requested and unload what is not. A count at 0 or below takes
// the resource out of the asynchronous loader's queue.

// Shared dependencies are skipped unless forced.
void RequestResource(Ulmara::CResourceBase* resource, bool withDependencies = false, bool force = false);
void ReleaseResource(Ulmara::CResourceBase* resource, bool withDependencies = false, bool force = false);

// The resource a layout object shows; null for kinds without one.
Ulmara::CResourceBase* GetObjectResource(const Ulmara::Layout::IObject* object);
// Requests it once; a nested layout, and any other one that is not loaded
// yet, has its dependencies requested too.
void RequestObjectResource(const Ulmara::Layout::IObject* object);
// Releases it once, by the rules of its kind.
void ReleaseObjectResource(const Ulmara::Layout::IObject* object, bool withDependencies, bool force);
// The dictionary a phrase text object reads from, when it is its screen's to
// count: null for other objects and for shared, explicitly loaded ones.
Ulmara::CResourceBase* OwnPhraseDictionary(const Ulmara::Layout::IObject* object);

// Recursive walks over resource lists: the leaves count the members that are
// not shared, the containers count the lists themselves.
void RequestResourceLeaves(Ulmara::CResourceBase* resource);
void RequestResourceContainers(Ulmara::CResourceBase* resource);
void ReleaseResourceLeaves(Ulmara::CResourceBase* resource);
void ReleaseResourceContainers(Ulmara::CResourceBase* resource);

// Load passes; both park the language fonts the saved language does not need.
void LoadRequestedResourcesNow();
// Unloads what nobody requests any more, then loads what is requested.
void UnloadUnusedAndLoadRequestedNow();
void QueueRequestedResources();
bool IsResourceLoaderIdle();

// The extra fonts of Japanese, Korean and the two Chinese scripts. Every text
// object requests its font, so before each load pass the requests of the
// fonts the language does not need are parked, and given back at the next
// change of counts so later releases find the count they expect.
enum ELanguageFont { FONT_JP, FONT_KO, FONT_ZH_HANS, FONT_ZH_HANT, kLanguageFontCount };
// Looks the four fonts up by name; absent ones stay null.
void FindLanguageFonts();
void SetLanguageFont(ELanguageFont which, Ulmara::CResourceBase* font);
Ulmara::CResourceBase* GetLanguageFont(ELanguageFont which);
// Forgets the fonts, their parked counts and the extra request.
void ResetLanguageFonts();

void UpdateLanguageFontRequests(int language);
// Gives back one parked count per font.
void FlushPendingFontRequests();
// The player picked a language: moves the extra request to its font, then
// unloads and loads.
void SelectLanguageFont(int language);

} // namespace Ovenfly
