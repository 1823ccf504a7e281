#pragma once
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulSharedByPath.h"
#include "ZarN/VideoMemory/ZVM_Data.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zarn::VideoMemory {
class CTexture;
} // namespace Zarn::VideoMemory

namespace Ulmara {

// A texture (kind "Texture", folder "Textures\\"): an image file of one of
// six formats, pixels the program fills in memory, or a render target. The
// image is decoded in Load; the engine texture is made in Commit. Pixels
// from memory go into the texture, which holds them as its storage: no
// buffer is kept beside it, and an unload reads the picture back for the
// next load. The engine has one texture of a file however many resources
// name it, and the resources a loader makes decode the file once for it.
class CResourceTexture : public CResourceBase {
public:
  // A file's pixels, decoded for the first of its resources to commit.
  struct SDecoded;
  using CDecodedFiles = CSharedByPath<SDecoded>;

  enum EFormat { kMpt, kBmp, kJpt, kJpg, kWebP, kDctz, kFormatCount };

  class CParams : public CResourceParams {
  public:
    // What program code gets; descriptor entries start from kMpt and the
    // list's own explicitDir.
    CParams() { explicitDir = true; }

    // Kept with the resource; nothing acts on them.
    bool decompress = true;
    bool keepJpgData = false;
    // The file is looked up in the texture folder and shares the engine's
    // texture of the same file.
    bool reference = false;
    bool renderTarget = false;
    bool generateMipmap = false;
    int format = kJpt;
    bool fromMemory = false;
    int32_t widthInMemory = 8;
    int32_t heightInMemory = 8;
  };

  class CLoader : public CResourceLoader {
  public:
    explicit CLoader(int textureGroup);
    CResourceBase* Create(const CString& name, const CString& fileName, const CResourceParams& params) override;
    // Reads "Decompress", "KeepJpgData", "Reference", "RenderTarget",
    // "GenerateMipmap", "Format", "FromMemory", "WidthInMemory" and
    // "HeightInMemory".
    CResourceBase* CreateFromXml(const CString& name, const CString& fileName, const tinyxml2::XMLElement* element,
                                 bool explicitDir) override;

    const int m_textureGroup;

  private:
    std::shared_ptr<CDecodedFiles> m_decodedFiles = std::make_shared<CDecodedFiles>();
  };

  // The extension of each format, dot included.
  static const char* GetExtension(int format);

  // Render targets and textures from memory take their size from the
  // parameters; the pixel buffer is the caller's to allocate.
  // Without decoded files to share, every load decodes its file.
  CResourceTexture(const std::string& path, CResourceManager* manager, const CParams& params, int textureGroup,
                   std::shared_ptr<CDecodedFiles> decodedFiles = nullptr);
  ~CResourceTexture() override;

  void Release() override;
  void Load() override;
  void Commit() override;
  bool IsLoaded() const override { return m_texture != nullptr; }
  CResourceParams* GetParams() override { return &m_params; }
  bool HasDependencies() const override { return false; }
  // The padded texture's bytes, a third more with mipmaps.
  uint64_t GetMemorySize() const override;

  // A new zeroed pixel buffer of width x height x 4 bytes for the program to
  // fill before the resource is loaded.
  uint8_t* AllocatePixels(int32_t width, int32_t height);
  // Takes pixels the program has (malloc'd, width x height x 4 bytes) as the
  // buffer, without a copy.
  void TakePixels(Zarn::VideoMemory::PixelBuffer pixels, int32_t width, int32_t height);
  // The pixel buffer of a texture built from memory until a load hands it
  // to the texture (or an unload reads it back); null for the others.
  uint8_t* GetPixels() const { return m_pixels.get(); }
  // The size of that buffer, or of a render target.
  int32_t GetPixelWidth() const { return m_width; }
  int32_t GetPixelHeight() const { return m_height; }

  // Null while not loaded.
  Zarn::VideoMemory::CTexture* GetTexture() const { return m_texture; }

private:
  friend class CLoader;

  // The texture's picture as the buffer, for the next load.
  void ReadBack();
  // The engine's name of the texture, and its file's pixels (null when
  // they cannot be read), in the resource's texture folder.
  std::string EngineName() const;
  Zarn::VideoMemory::CData* Decode() const;

  CParams m_params;
  std::unique_ptr<Zarn::VideoMemory::CData> m_pending;
  std::shared_ptr<CDecodedFiles> m_decodedFiles;
  std::shared_ptr<SDecoded> m_decoded;
  Zarn::VideoMemory::CTexture* m_texture = nullptr;
  std::string m_textureFolder;
  Zarn::VideoMemory::PixelBuffer m_pixels;
  int32_t m_width = 0;
  int32_t m_height = 0;
  const int m_textureGroup;
  // Going: its picture is not read back.
  bool m_bDestroying = false;
};

} // namespace Ulmara
