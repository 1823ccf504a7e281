#pragma once
#include "Platform/Spine/Atlas.h"
#include "Platform/Spine/SpineHooks.h"

#include <memory>

// The Spine targets' host: every page image exists and is 256 pixels square.
namespace Fuzz {

inline void InstallSpineHooks()
{
  static const bool installed = [] {
    Platform::Spine::Hooks hooks;
    hooks.readFile = [](const std::string&) { return std::optional<std::string>(); };
    hooks.createPageTexture = [](Platform::Spine::AtlasPage& page, const std::string&) {
      page.width = 256;
      page.height = 256;
    };
    hooks.disposePageTexture = [](Platform::Spine::AtlasPage&) {};
    Platform::Spine::SetHooks(std::move(hooks));
    return true;
  }();
  (void)installed;
}

// The atlas the skeleton target resolves attachments in; the skeleton
// seeds name its regions "a" and "b".
inline const char kSpineAtlas[] = R"(
chef.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
a
  rotate: false
  xy: 2, 2
  size: 16, 16
  orig: 16, 16
  offset: 0, 0
  index: -1
b
  rotate: true
  xy: 20, 2
  size: 8, 24
  orig: 10, 26
  offset: 1, 1
  index: -1
)";

} // namespace Fuzz
