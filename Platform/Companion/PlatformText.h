#pragma once
#include <string>
#include <string_view>

// The component's texts are UTF-16; the program's are UTF-8.
namespace Platform::Companion {

// Invalid bytes become U+FFFD.
std::u16string ToPlatformText(std::string_view utf8);
// Null reads as empty; an unpaired surrogate becomes U+FFFD.
std::string FromPlatformText(const char16_t* text);

} // namespace Platform::Companion
