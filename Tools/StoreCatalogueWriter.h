#pragma once
#include <string>

#include "Platform/Store/Catalogue.h"

// The local store's catalogue file, for tests and the demo content.
namespace Tools {

// Every field is written; a product's message only when it has one.
std::string WriteStoreCatalogue(const Platform::Store::Catalogue& catalogue);

} // namespace Tools
