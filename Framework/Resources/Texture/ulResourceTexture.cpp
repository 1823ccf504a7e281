/*
 * Loads textures from files, from pixels supplied in memory, or as render targets. Create settles
 * the path and parameters, Load prepares picture data, and Commit turns that data into an engine
 * texture, so Load has to come first except for render targets. File pictures can be shared
 * through the decoded-files object, where the first commit takes the data and later ones lean on
 * the texture already registered under the same name. Memory pictures are read back on release so
 * that a later Load can restore them.
 */
#include "Framework/Resources/Texture/ulResourceTexture.h"

#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/ZFatal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace Ulmara {

namespace {

// Both tables are indexed by the same format number: CreateFromXml finds it by name here and
// GetExtension uses it below, so their entries must stay in the same order.
constexpr const char* kFormatNames[CResourceTexture::kFormatCount] = {"Mpt", "Bmp", "Jpt", "Jpg", "WebP", "Dctz"};
constexpr const char* kExtensions[CResourceTexture::kFormatCount] = {".mpt", ".bmp", ".jpt", ".jpg", ".webp", ".dctz"};

// Sets the engine's texture folder for one load and restores it however the
// load ends.
struct STextureFolderScope {
  // The old folder is copied before the body sets the new one, so the destructor has the right
  // value to restore.
  explicit STextureFolderScope(const std::string& folder) : previous(Zarn::VideoMemory::GetTextureFolder())
  {
    Zarn::VideoMemory::SetTextureFolder(folder.c_str());
  }
  ~STextureFolderScope() { Zarn::VideoMemory::SetTextureFolder(previous.c_str()); }
  std::string previous;
};

} // namespace

const char* CResourceTexture::GetExtension(int format)
{
  // A number outside the table falls back to the kMpt extension.
  return format >= 0 && format < kFormatCount ? kExtensions[format] : kExtensions[kMpt];
}

CResourceTexture::CLoader::CLoader(int textureGroup)
  : CResourceLoader("Texture", "Textures\\", ""), m_textureGroup(textureGroup)
{
}

CResourceBase* CResourceTexture::CLoader::Create(const CString&, const CString& fileName,
                                                 const CResourceParams& baseParams)
{
  const auto& params = static_cast<const CParams&>(baseParams);
  std::string folder = m_sRootPath + m_sDirectory;
  if (!params.explicitDir)
    folder += m_sFolder;
  const std::string file = std::string(fileName.c_str()) + GetExtension(params.format);

  // A reference keeps only the file name as its path; its folder is stored apart and set in the
  // engine while decoding.
  auto* resource =
      new CResourceTexture(params.reference ? file : folder + file, m_pManager, params, m_textureGroup, m_decodedFiles);
  if (params.reference)
    resource->m_textureFolder = folder;
  resource->m_sKindName = m_sKindName;
  // The buffer exists from creation on, so the pixels can be filled in before the first Load.
  if (params.fromMemory)
    resource->AllocatePixels(params.widthInMemory, params.heightInMemory);
  return resource;
}

CResourceBase* CResourceTexture::CLoader::CreateFromXml(const CString& name, const CString& fileName,
                                                        const tinyxml2::XMLElement* element, bool explicitDir)
{
  CParams params;
  params.explicitDir = explicitDir;
  params.format = kMpt;
  auto attribute = [element](const char* key) { return element ? element->Attribute(key) : nullptr; };
  const char* decompress = attribute("Decompress");
  // Decompression stays on unless the attribute is exactly "False".
  params.decompress = !(decompress && std::strcmp(decompress, "False") == 0);
  params.keepJpgData = IsTrue(element, "KeepJpgData");
  // Presence alone counts: Reference="False" also makes a reference.
  params.reference = attribute("Reference") != nullptr;
  params.renderTarget = IsTrue(element, "RenderTarget");
  params.generateMipmap = IsTrue(element, "GenerateMipmap");
  // The comparison is case-sensitive, and an unknown name leaves kMpt in place.
  if (const char* format = attribute("Format"))
    for (int i = 0; i < kFormatCount; ++i)
      if (std::strcmp(format, kFormatNames[i]) == 0)
        params.format = i;
  params.fromMemory = IsTrue(element, "FromMemory");
  if (const char* width = attribute("WidthInMemory"))
    params.widthInMemory = std::atoi(width);
  if (const char* height = attribute("HeightInMemory"))
    params.heightInMemory = std::atoi(height);
  return Create(name, fileName, params);
}

// Holder shared by resources of one file; it can outlive its data, and an empty one tells Commit
// that another resource got there first.
struct CResourceTexture::SDecoded {
  // Taken by the first commit.
  std::unique_ptr<Zarn::VideoMemory::CData> data;
};

CResourceTexture::CResourceTexture(const std::string& path, CResourceManager* manager, const CParams& params,
                                   int textureGroup, std::shared_ptr<CDecodedFiles> decodedFiles)
  : CResourceBase(path, manager), m_params(params), m_decodedFiles(std::move(decodedFiles)), m_textureGroup(textureGroup)
{
  if (params.renderTarget || params.fromMemory) {
    m_width = params.widthInMemory;
    m_height = params.heightInMemory;
  }
}

CResourceTexture::~CResourceTexture()
{
  // Set before Unload so that Release skips reading back pixels that no later Load would use.
  m_bDestroying = true;
  Unload();
}

void CResourceTexture::Release()
{
  if (m_texture) {
    // Pixels given since the last load are the next picture.
    if (m_params.fromMemory && !m_pixels && !m_bDestroying)
      ReadBack();
    Zarn::VideoMemory::ReleaseTexture(m_textureGroup, m_texture);
    m_texture = nullptr;
  }
  m_pending.reset();
  m_decoded.reset();
}

void CResourceTexture::Load()
{
  // Decode builds its file name from the engine's folder, so the folder must be set before it
  // runs.
  STextureFolderScope folder(m_textureFolder);
  if (m_params.renderTarget)
    return;
  if (m_params.fromMemory) {
    // A picture the unload could not read back comes back blank.
    if (!m_pixels)
      AllocatePixels(m_width, m_height);
    // Handing the buffer over leaves m_pixels null, which is how Release later knows that no newer
    // picture is waiting and that it must read back.
    m_pending = std::make_unique<Zarn::VideoMemory::CDataRGBA>(m_pixels.release(), true, m_width, m_height, m_width,
                                                               m_height, m_params.generateMipmap);
    return;
  }
  if (!m_decodedFiles) {
    m_pending.reset(Decode());
    return;
  }
  // Keyed by the name Commit gives the texture, so sharing the data and sharing the texture follow
  // the same identity.
  m_decoded = m_decodedFiles->Share(EngineName(), [this] {
    auto decoded = std::make_shared<SDecoded>();
    decoded->data.reset(Decode());
    return decoded;
  });
}

// The prefix keeps a reference "a.bmp" apart from a texture whose full path is "a.bmp".
std::string CResourceTexture::EngineName() const { return m_params.reference ? "ID$" + m_sPath : m_sPath; }

Zarn::VideoMemory::CData* CResourceTexture::Decode() const
{
  const std::string file = std::string(Zarn::VideoMemory::GetTextureFolder()) + m_sPath;
  return Zarn::VideoMemory::LoadData(file.c_str(), m_params.generateMipmap, false);
}

void CResourceTexture::Commit()
{
  if (m_params.renderTarget) {
    m_texture = Zarn::VideoMemory::CreateRenderTarget(m_textureGroup, m_sPath.c_str(), m_width, m_height);
    return;
  }
  const std::string name = EngineName();
  std::unique_ptr<Zarn::VideoMemory::CData> data = std::move(m_pending);
  if (m_decoded) {
    // Moving the data out empties the holder for the other sharers. A later one passes null to
    // CreateTexture if the name is still registered, and decodes again if it is not.
    data = std::move(m_decoded->data);
    // Another resource of the file made the texture, and let it go since.
    if (!data && !Zarn::VideoMemory::FindTexture(name.c_str())) {
      STextureFolderScope folder(m_textureFolder);
      data.reset(Decode());
    }
  }
  m_texture = Zarn::VideoMemory::CreateTexture(m_textureGroup, name.c_str(), data.release());
}

uint64_t CResourceTexture::GetMemorySize() const
{
  if (!m_texture)
    return 0;
  const uint64_t bytes = static_cast<uint64_t>(m_texture->textureWidth) * m_texture->textureHeight * 4;
  // The smaller levels add a quarter, a sixteenth and so on, about a third in all: 256x256 takes
  // 262144 bytes, or 349525 with mipmaps.
  return m_params.generateMipmap ? bytes + bytes / 3 : bytes;
}

uint8_t* CResourceTexture::AllocatePixels(int32_t width, int32_t height)
{
  if (width < 0 || height < 0)
    ZARN_FATAL("Bad texture size %dx%d", width, height);
  m_width = width;
  m_height = height;
  // Frees any earlier buffer. The returned pointer is only borrowed: m_pixels owns the memory
  // until Load hands it on or another picture replaces it.
  m_pixels = Zarn::VideoMemory::AllocPixels(static_cast<size_t>(width) * height * 4);
  return m_pixels.get();
}

void CResourceTexture::TakePixels(Zarn::VideoMemory::PixelBuffer pixels, int32_t width, int32_t height)
{
  if (!pixels || width < 0 || height < 0)
    ZARN_FATAL("Bad texture size %dx%d", width, height);
  // Load passes these sizes on with the buffer, so it must hold width * height * 4 bytes.
  m_width = width;
  m_height = height;
  m_pixels = std::move(pixels);
}

void CResourceTexture::ReadBack()
{
  int width = 0, height = 0;
  Zarn::VideoMemory::PixelBuffer read(m_texture->ReadPixels(width, height));
  if (!read)
    return;
  if (width == m_width && height == m_height) {
    m_pixels = std::move(read);
    return;
  }
  // A padded texture: the picture is its top-left part.
  AllocatePixels(m_width, m_height);
  // The two strides differ: for a 100x50 picture in a 128x64 texture, 50 rows of 400 bytes are
  // copied, stepping 512 bytes in the source and 400 in the target.
  const size_t rowBytes = static_cast<size_t>(std::min(width, m_width)) * 4;
  for (int y = 0; y < std::min(height, m_height); ++y)
    std::memcpy(m_pixels.get() + static_cast<size_t>(y) * m_width * 4, read.get() + static_cast<size_t>(y) * width * 4,
                rowBytes);
}

} // namespace Ulmara
