#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Platform::Spine {

class AtlasPage;

// What the host supplies: the runtime itself touches neither files nor
// textures. Installed once at start-up, before any atlas or skeleton loads.
struct Hooks {
  // Whole text of a file, nullopt when it cannot be read. Compressed ".z"
  // files are the host's business.
  std::function<std::optional<std::string>(const std::string& path)> readFile;
  // Gives the page its host texture record and its width and height (left 0
  // when the image is missing).
  std::function<void(AtlasPage& page, const std::string& path)> createPageTexture;
  // Releases what createPageTexture gave the page.
  std::function<void(AtlasPage& page)> disposePageTexture;
};

void SetHooks(Hooks hooks);
const Hooks& GetHooks();

// Bad content is refused with a line on stderr.
void Warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Platform::Spine
