#pragma once
#include <string>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly {

class COutputItem;

// The Spine files of the restaurants carry only some of the names an added
// item could animate by, so the candidates go from the most specific to the
// most general and the first one present plays.

// "<name>_<I>_lvl<L>" down to "Add_<I>", with I the ingredient and L its
// level; other may be null, extra empty.
void PlayHeldItemAnimation(Ulmara::Layout::IObject* spine, const COutputItem* ingredient,
                           const COutputItem* other, const char* name, int track, const char* extra);
// "<prefix>_<I>_lvl<L>", then "<prefix>_<I>".
void PlayHeldItemLevelAnimation(Ulmara::Layout::IObject* spine, const COutputItem* ingredient, const char* prefix,
                                int track);
// Sets the first candidate the Spine object has on the track, once, and
// poses it at once; nothing changes when none exists.
void PlayFirstFoundAnimation(const std::vector<std::string>& candidates, Ulmara::Layout::IObject* spine, int track);

// The candidate lists, in the order they are tried.
std::vector<std::string> HeldItemAnimationNames(const COutputItem& ingredient, const COutputItem* other,
                                                const char* name, const char* extra);
std::vector<std::string> HeldItemLevelAnimationNames(const COutputItem& ingredient, const char* prefix);

} // namespace Ovenfly
