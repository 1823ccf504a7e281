#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"

class CFont;

namespace Zarn::Font {
class IFont;
}

namespace Ulmara {

class AttributeContext;
class CFontCache;
class ImageBinder;

// A font as a resource (kind "Font", folder "Fonts\\", extension ".fnt").
// Format "LegacyFnt" holds one engine bitmap font, shared through the
// loader's cache with every resource of the same file. The text-view formats
// ("Fnt", "Vefo") stand for up to four style fonts registered by name in the
// text services' font registry.
class CResourceFont : public CResourceBase {
public:
  enum EFormat : int32_t { LegacyFnt = 0, Fnt = 1, Vefo = 2, Freetype = 3, Custom = 4 };
  enum EStyle : int { Regular = 0, Italic = 1, Bold = 2, ItalicBold = 3 };
  static constexpr const char* kStyleNames[4] = {"Regular", "Italic", "Bold", "ItalicBold"};

  class Params : public CResourceParams {
  public:
    bool BindImages = true;
    bool GenerateMipmap = false;
    int32_t Format = LegacyFnt;
    // Style -> file name, relative to the resource's folder.
    std::map<int, std::string> styles;
  };

  // Owns the cache, the image binder and the attribute context that all its
  // fonts share; its fonts make their sheet textures in the given texture
  // group.
  class Loader : public CResourceLoader {
  public:
    explicit Loader(int32_t textureGroup);
    ~Loader() override;
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // "BindImages", "GenerateMipmap" ("True" or not), "Format" and the four
    // style file names.
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    CFontCache* GetCache() const { return m_pCache.get(); }
    ImageBinder* GetImageBinder() const { return m_pImageBinder.get(); }
    AttributeContext* GetContext() const { return m_pContext.get(); }

  private:
    int32_t m_nTextureGroup;
    std::unique_ptr<CFontCache> m_pCache;
    std::unique_ptr<ImageBinder> m_pImageBinder;
    std::unique_ptr<AttributeContext> m_pContext;
  };

  // One style of a text-view font: the file it comes from, the font (owned,
  // null until loaded) and its place in the font registry (0 until
  // registered).
  struct SStyleEntry {
    int style;
    std::string fileName;
    Zarn::Font::IFont* font = nullptr;
    std::string registeredName;
    int32_t id = 0;
  };

  CResourceFont(const std::string& path, const std::string& folder, int32_t textureGroup, const Params& params,
                CFontCache* cache, const ImageBinder* binder, AttributeContext* context, CResourceManager* manager);
  ~CResourceFont() override;

  void Release() override;
  // Reads the file and builds the bitmap font or the vector fonts; may run
  // on the loader thread.
  void Load() override;
  // Makes the sheet texture; builds the sprite fonts (their textures are
  // made with them) and registers the text-view styles.
  void Commit() override;
  bool IsLoaded() const override;
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // The sheet texture: allocated width x height x 4, a third more with mip levels.
  uint64_t GetMemorySize() const override;

  // The registry id of the regular style; 0 without one.
  int32_t GetFontIndex() const;
  int32_t GetFormat() const { return m_params.Format; }
  const std::map<int, SStyleEntry>& GetStyles() const { return m_styles; }
  // The loader's; text objects pass it to their texts. Null without a loader.
  AttributeContext* GetContext() const { return m_pContext; }

  // The committed bitmap font; null for the other formats and until loaded.
  CFont* m_pFont = nullptr;

private:
  void BuildStyles();
  void RegisterStyles();
  // The style's file: the folder and its name, or the resource's own file.
  std::string StylePath(const SStyleEntry& entry) const;
  void DeleteStyleFonts();

  Params m_params;
  std::string m_sFolder;
  CFont* m_pPendingFont = nullptr;
  int32_t m_nTextureGroup;
  CFontCache* m_pCache;               // the loader's
  const ImageBinder* m_pImageBinder;  // the loader's
  AttributeContext* m_pContext;       // the loader's
  std::map<int, SStyleEntry> m_styles;
  // Vector fonts built by Load, by style, until Commit takes them.
  std::map<int, Zarn::Font::IFont*> m_pendingStyles;
};

} // namespace Ulmara
