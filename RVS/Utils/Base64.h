#pragma once
#include <string>
#include <string_view>

// The standard alphabet with "=" padding. Decoding stops at the first "=" or
// at the first character outside the alphabet and keeps what it has.
namespace RVS::Utils {

std::string Base64Encode(std::string_view bytes);
std::string Base64Decode(std::string_view text);

} // namespace RVS::Utils
