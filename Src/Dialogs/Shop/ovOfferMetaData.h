#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Ulmara::Layout {
class IObject;
}

namespace Ovenfly::RVSWrapper {
struct SOffer;
}

namespace Ovenfly::Shop {

// The phrase with its "%d" filled from the numbers in order when there are
// at least as many numbers as placeholders (further ones are ignored);
// otherwise unchanged. Nothing else of the phrase is read as a format.
std::string FormatOfferPhrase(const std::string& phrase, const std::vector<int32_t>& numbers);

// Adapts a tile's or pop-up's object to the offer through the object's
// "ObjectMetaDataKey": its visibility, its plain text, or its phrase and
// the numbers the phrase shows.
void ApplyOfferMetaData(Ulmara::Layout::IObject* object, const RVSWrapper::SOffer* offer);

} // namespace Ovenfly::Shop
