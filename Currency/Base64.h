#pragma once
#include <string>
#include <string_view>

namespace currency {

// Standard alphabet, written without "=" padding.
std::string Base64Encode(std::string_view bytes);
// Lenient: padding is dropped, a foreign character counts as 0 and a lone
// trailing character gives nothing.
std::string Base64Decode(std::string_view text);

} // namespace currency
