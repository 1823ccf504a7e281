#pragma once
#include <cstdint>
#include <map>
#include <string>

class CFont;

namespace Ulmara {

class CResourceManager;

// Pictures that newly loaded bitmap fonts show in place of characters: each
// binding names a texture resource and the character image's flags, scale
// and offsets (as CFont::SCharImage takes them).
class ImageBinder {
public:
  struct SBinding {
    std::string resource;
    uint32_t flags;
    float scale, offsetX, offsetY;
  };

  static constexpr const char* kGemsIcon = "Texture:GUI.LootBox.Textures.Gems";

  virtual ~ImageBinder() = default;

  // The gems picture: tinted, sized by the line height, with the font's alpha.
  void BindGemsIcon(uint8_t character, float scale, float offsetX, float offsetY);
  void Bind(uint8_t character, const SBinding& binding) { m_bindings[character] = binding; }
  // Sets every binding on the font, in character order. A binding whose
  // resource is not registered is skipped with a log line.
  void Apply(CFont* font, CResourceManager* resources) const;

  const std::map<uint8_t, SBinding>& GetBindings() const { return m_bindings; }

private:
  std::map<uint8_t, SBinding> m_bindings;
};

} // namespace Ulmara
