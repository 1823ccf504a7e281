/*
 * Loads fonts along two paths chosen by the format. A LegacyFnt resource borrows one CFont from
 * the loader's cache: Load finds or reads it, Commit makes its sheet texture and publishes it in
 * m_pFont. The other formats keep their own font per style: Vefo fonts are built in Load, Fnt
 * fonts in Commit, which then registers the styles by name so that style tags can find their
 * siblings. Release undoes either path and rebuilds the unloaded style entries, so Load can run
 * again.
 */
#include "Framework/Text/ulResourceFont.h"

#include "Framework/Text/ulAttributeContext.h"
#include "Framework/Text/ulFontCache.h"
#include "Framework/Text/ulImageBinder.h"
#include "Platform/System/Log.h"
#include "ZarN/Font.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/ZarnFont.h"
#include "ZarN/TextView/ZarnVectorFont.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"

#include <cstring>
#include <tinyxml2.h>

namespace Ulmara {

namespace {

// The index is the EFormat value, so the order must follow that enum.
constexpr const char* kFormatNames[] = {"LegacyFnt", "Fnt", "Vefo", "Freetype", "Custom"};

} // namespace

CResourceFont::Loader::Loader(int32_t textureGroup)
  : CResourceLoader("Font", "Fonts\\", ".fnt"),
    m_nTextureGroup(textureGroup),
    m_pCache(std::make_unique<CFontCache>()),
    m_pImageBinder(std::make_unique<ImageBinder>()),
    m_pContext(std::make_unique<AttributeContext>())
{
}

CResourceFont::Loader::~Loader() = default;

CResourceBase* CResourceFont::Loader::Create(const CString&, const CString& fileName, const CResourceParams& params)
{
  const std::string path = ComposePath(fileName, params);
  // Whatever precedes the file name is the folder: for "Fonts\Menu.fnt" and "Menu", 14 - 4 - 4 = 6
  // characters remain, "Fonts\" with its separator.
  const std::string folder = path.substr(0, path.size() - std::strlen(fileName.c_str()) - m_sExtension.size());
  auto* resource = new CResourceFont(path, folder, m_nTextureGroup, static_cast<const Params&>(params), m_pCache.get(),
                                     m_pImageBinder.get(), m_pContext.get(), m_pManager);
  resource->m_sKindName = m_sKindName;
  return resource;
}

CResourceBase* CResourceFont::Loader::CreateFromXml(const CString& name, const CString& fileName,
                                                    const tinyxml2::XMLElement* element, bool explicitDir)
{
  Params params;
  params.explicitDir = explicitDir;
  if (element) {
    // Read only when present, so an element without it keeps the default of true.
    if (element->Attribute("BindImages"))
      params.BindImages = IsTrue(element, "BindImages");
    params.GenerateMipmap = IsTrue(element, "GenerateMipmap");
    // An unknown name matches nothing and leaves LegacyFnt; case counts.
    if (const char* format = element->Attribute("Format"))
      for (int32_t i = 0; i < int32_t(std::size(kFormatNames)); ++i)
        if (std::strcmp(format, kFormatNames[i]) == 0)
          params.Format = i;
    for (int style = Regular; style <= ItalicBold; ++style)
      if (const char* file = element->Attribute(kStyleNames[style]))
        params.styles[style] = file;
  }
  return Create(name, fileName, params);
}

CResourceFont::CResourceFont(const std::string& path, const std::string& folder, int32_t textureGroup,
                             const Params& params, CFontCache* cache, const ImageBinder* binder,
                             AttributeContext* context, CResourceManager* manager)
  : CResourceBase(path, manager),
    m_params(params),
    m_sFolder(folder),
    m_nTextureGroup(textureGroup),
    m_pCache(cache),
    m_pImageBinder(binder),
    m_pContext(context)
{
  BuildStyles();
}

CResourceFont::~CResourceFont() { Unload(); }

namespace {

CResourceFont::SStyleEntry MakeStyle(int style, const std::string& fileName)
{
  CResourceFont::SStyleEntry entry;
  entry.style = style;
  entry.fileName = fileName;
  return entry;
}

} // namespace

// Clearing drops raw font pointers without deleting them, so the style fonts must already be
// deleted, as Release does.
void CResourceFont::BuildStyles()
{
  m_styles.clear();
  for (const auto& [style, file] : m_params.styles)
    m_styles[style] = MakeStyle(style, file);
  // A text-view font without a regular style reads its own file as one.
  if (m_params.Format != LegacyFnt && !m_styles.count(Regular))
    m_styles[Regular] = MakeStyle(Regular, m_sPath);
}

std::string CResourceFont::StylePath(const SStyleEntry& entry) const
{
  return entry.fileName == m_sPath ? m_sPath : m_sFolder + entry.fileName;
}

void CResourceFont::Load()
{
  if (m_params.Format == Vefo) {
    // Styles already built or pending are skipped, so a repeated Load neither leaks nor rebuilds a
    // font.
    for (const auto& [style, entry] : m_styles)
      if (!entry.font && !entry.fileName.empty() && !m_pendingStyles.count(style))
        m_pendingStyles[style] = new Zarn::Font::ZarnVectorFont(StylePath(entry).c_str());
    return;
  }
  // Sprite fonts make their texture as they read: Commit builds them.
  if (m_params.Format != LegacyFnt)
    return;
  // Taking the font from the cache at most once matches the single cache release in Release.
  if (m_pPendingFont || m_pFont)
    return;
  if (CFont* shared = m_pCache->Find(m_sPath)) {
    m_pPendingFont = shared;
    return;
  }
  auto* font = new CFont();
  font->m_nTextureGroup = m_nTextureGroup;
  font->Load(m_sPath.c_str(), m_params.GenerateMipmap);
  // The users of a resource font set their own render state.
  font->m_bApplyRenderState = false;
  if (m_params.BindImages && m_pImageBinder)
    m_pImageBinder->Apply(font, m_pManager);
  // Two loader threads may read the same file at once: one font is kept.
  m_pPendingFont = m_pCache->Add(font, m_sPath);
  if (m_pPendingFont != font)
    delete font;
}

void CResourceFont::Commit()
{
  if (m_params.Format != LegacyFnt) {
    for (auto& [style, entry] : m_styles) {
      if (entry.font || entry.fileName.empty())
        continue;
      auto pending = m_pendingStyles.find(style);
      if (pending != m_pendingStyles.end())
        entry.font = pending->second;
      else if (m_params.Format == Fnt)
        entry.font = new Zarn::Font::ZarnFont(StylePath(entry).c_str());
    }
    // The entries own these fonts now, so only the pointers are dropped.
    m_pendingStyles.clear();
    RegisterStyles();
    return;
  }
  if (!m_pPendingFont)
    return;
  // A font shared through the cache may already have its texture from another resource's Commit.
  if (!m_pPendingFont->m_pTexture)
    m_pPendingFont->CreateSheetTexture();
  m_pFont = m_pPendingFont;
  m_pPendingFont = nullptr;
}

// On the game thread, which alone reads the registry.
void CResourceFont::RegisterStyles()
{
  Zarn::Text::FontRegistry* registry =
      Zarn::Text::g_pTextServices ? Zarn::Text::g_pTextServices->GetFonts() : nullptr;
  // The registered names stay empty here, so a later Commit can still register the styles.
  if (!registry)
    return;
  const std::string fullName = m_szName ? m_szName : m_sPath;
  for (auto& [style, entry] : m_styles) {
    if (entry.fileName.empty() || !entry.registeredName.empty())
      continue;
    // A resource named "Menu" registers "Menu-Italic"; ApplyFontStyle cuts such names at the style
    // word to reach a sibling.
    entry.registeredName = fullName + "-" + kStyleNames[style];
    // A reloaded style takes its old id again.
    const int32_t known = registry->Find(entry.registeredName);
    entry.id = known >= 0 ? known : registry->Add(entry.registeredName, entry.font);
    (*registry)[entry.id] = entry.font;
    if (m_pContext)
      m_pContext->Add(entry.id, entry.registeredName);
  }
}

void CResourceFont::Release()
{
  if (m_params.Format == LegacyFnt && m_pCache) {
    if (CFont* font = m_pFont ? m_pFont : m_pPendingFont)
      m_pCache->Release(font);
    m_pFont = m_pPendingFont = nullptr;
  }
  DeleteStyleFonts();
  // Registered ids stay taken: a reload finds its names and takes them again.
  BuildStyles();
}

void CResourceFont::DeleteStyleFonts()
{
  Zarn::Text::FontRegistry* registry =
      Zarn::Text::g_pTextServices ? Zarn::Text::g_pTextServices->fonts : nullptr;
  for (auto& [style, entry] : m_styles) {
    if (!entry.font)
      continue;
    // The slot is cleared only if it still holds this font: a resource with the same full name may
    // have put its own there. This must happen before the delete, or the registry would keep a
    // dangling pointer.
    if (registry && !entry.registeredName.empty() && entry.id < registry->Size() && (*registry)[entry.id] == entry.font)
      (*registry)[entry.id] = nullptr;
    if (m_pContext && !entry.registeredName.empty())
      m_pContext->Remove(entry.id);
    delete entry.font;
    entry.font = nullptr;
  }
  // Fonts from a Load that no Commit followed are still owned by this map.
  for (auto& [style, font] : m_pendingStyles)
    delete font;
  m_pendingStyles.clear();
}

bool CResourceFont::IsLoaded() const
{
  if (m_params.Format == LegacyFnt)
    return m_pFont != nullptr;
  // The map is ordered by style and BuildStyles adds a missing Regular entry, so this tests the
  // Regular font.
  return !m_styles.empty() && m_styles.begin()->second.font;
}

uint64_t CResourceFont::GetMemorySize() const
{
  if (!m_pFont || !m_pFont->m_pTexture)
    return 0;
  // A 512 x 256 sheet counts 131072 bytes as an alpha texture and 524288 otherwise; mip levels
  // raise the latter by a third to 699050.
  const uint32_t texel = (m_pFont->m_pTexture->flags & Zarn::VideoMemory::kTextureAlpha) ? 1 : 4;
  const uint32_t bytes =
      uint32_t(m_pFont->m_pTexture->textureWidth) * uint32_t(m_pFont->m_pTexture->textureHeight) * texel;
  return m_params.GenerateMipmap ? bytes + bytes / 3 : bytes;
}

int32_t CResourceFont::GetFontIndex() const
{
  // The id is also 0 before registration, so 0 does not prove that the style is missing.
  auto it = m_styles.find(Regular);
  return it == m_styles.end() ? 0 : it->second.id;
}

} // namespace Ulmara
