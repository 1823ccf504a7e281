/*
 * Tests font resources from their descriptor entry to the loaded font: bitmap fonts with a
 * texture, text-view fonts with named styles, and images bound to characters. FromXml makes a
 * resource through the loader, Load reads the file, and Commit makes the texture or completes the
 * registration of the styles. Resources of one file share a font through the loader's cache, and
 * styles live in a global registry, so the tests watch cache counts, registry ids and the number
 * of textures.
 */
#include "Tests/Common/DiskVolume.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Tests/Common/TestFont.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Text/ulAttributeContext.h"
#include "Framework/Text/ulFontCache.h"
#include "Framework/Text/ulFontLookup.h"
#include "Framework/Text/ulImageBinder.h"
#include "Framework/Text/ulResourceFont.h"
#include "Tools/Font/VefoWriter.h"
#include "ZarN/Font.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/TextView/ZarnFont.h"
#include "ZarN/TextView/ZarnVectorFont.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <tinyxml2.h>

namespace {

using Ulmara::CResourceFont;
// Given to both loaders; the texture of a committed font must list this number as its only owner.
constexpr int kFontGroup = 9;

class FontResources : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_dir = MakeTestDir(std::string("UlFont") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir + "/Fonts");
    WriteFont(m_dir + "/Fonts", "Box.fnt", AsciiBoxFont()); // a 128 x 48 sheet
    m_loader.m_sRootPath = m_dir + "/";
    m_loader.m_pManager = m_manager.get();
    Zarn::Text::CreateTextServices();
  }
  // The fixture's resources and then the manager go while the text services still exist. A texture
  // left over after that fails the test, so each test also checks for leaks.
  void TearDown() override
  {
    m_resources.clear();
    m_manager.reset();
    Zarn::Text::ReleaseTextServices();
    EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);
  }

  // A resource of the descriptor entry with the given attributes.
  CResourceFont* FromXml(const std::string& attributes, const char* fileName = "Box", const char* name = "Font:Box")
  {
    // Parse clears the document, so the element used by the previous call is gone. Fonts from
    // earlier calls must not rely on it.
    m_xml.Parse(("<Font " + attributes + "/>").c_str());
    auto* font = static_cast<CResourceFont*>(m_loader.CreateFromXml(name, fileName, m_xml.RootElement(), false));
    // The fixture owns the font. A test that hands it to the manager has to release the last entry
    // and pop it, or two owners would hold the same pointer.
    m_resources.emplace_back(font);
    return font;
  }
  // Reads and commits in one go; tests of the state between the two stages call them separately.
  static void LoadNow(Ulmara::CResourceBase& resource)
  {
    resource.Load();
    resource.Commit();
  }
  // A loaded texture resource registered as the gems picture.
  Ulmara::CResourceTexture* AddGemsTexture()
  {
    Ulmara::CResourceTexture::CParams params;
    params.explicitDir = true;
    params.fromMemory = true;
    auto* gems = static_cast<Ulmara::CResourceTexture*>(m_textures.Create("", "Gems", params));
    // The binder looks the gems picture up by this name, so it must be registered before bindings
    // are applied. Tests that call this remove it again before they end.
    m_manager->AddResource(Ulmara::ImageBinder::kGemsIcon, gems);
    LoadNow(*gems);
    return gems;
  }

  HeadlessDevice m_device;
  ScopedDiskVolume m_disk;
  std::string m_dir;
  std::unique_ptr<Ulmara::CResourceManager> m_manager = std::make_unique<Ulmara::CResourceManager>();
  CResourceFont::Loader m_loader{kFontGroup};
  Ulmara::CResourceTexture::CLoader m_textures{kFontGroup};
  tinyxml2::XMLDocument m_xml;
  std::vector<std::unique_ptr<CResourceFont>> m_resources;
};

TEST_F(FontResources, TheDescriptorsAttributesAreComparedExactly)
{
  // Only the exact text "True" counts as true. A missing BindImages means true but "true" means
  // false; a missing GenerateMipmap and "1" both mean false. An unknown Format such as "vefo"
  // falls back to LegacyFnt.
  const struct {
    const char* attributes;
    bool bindImages, mipmap;
    int format;
  } cases[] = {
      {"", true, false, CResourceFont::LegacyFnt},
      {"BindImages=\"True\" GenerateMipmap=\"True\"", true, true, CResourceFont::LegacyFnt},
      {"BindImages=\"true\" GenerateMipmap=\"1\"", false, false, CResourceFont::LegacyFnt},
      {"Format=\"Fnt\"", true, false, CResourceFont::Fnt},
      {"Format=\"Vefo\"", true, false, CResourceFont::Vefo},
      {"Format=\"Freetype\"", true, false, CResourceFont::Freetype},
      {"Format=\"Custom\"", true, false, CResourceFont::Custom},
      {"Format=\"vefo\"", true, false, CResourceFont::LegacyFnt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    CResourceFont* font = FromXml(c.attributes);
    auto* params = static_cast<CResourceFont::Params*>(font->GetParams());
    EXPECT_EQ(params->BindImages, c.bindImages);
    EXPECT_EQ(params->GenerateMipmap, c.mipmap);
    EXPECT_EQ(params->Format, c.format);
    // The extension is .fnt whatever the format, Vefo and Freetype included.
    EXPECT_EQ(font->m_sPath, m_dir + "/Fonts\\Box.fnt");
    EXPECT_EQ(font->m_sKindName, "Font");
  }
  // A text-view font: its styles, and its own file as the regular one when
  // no "Regular" is given.
  CResourceFont* styled = FromXml("Format=\"Fnt\" Regular=\"Sans.fnt\" ItalicBold=\"SansBI.fnt\"");
  ASSERT_EQ(styled->GetStyles().size(), 2u);
  EXPECT_EQ(styled->GetStyles().at(CResourceFont::Regular).fileName, "Sans.fnt");
  EXPECT_EQ(styled->GetStyles().at(CResourceFont::ItalicBold).fileName, "SansBI.fnt");
  // No Regular is given, so that entry is filled with the font's full path, whereas a name given
  // in the descriptor is kept as written.
  CResourceFont* bold = FromXml("Format=\"Vefo\" Bold=\"B.vefo\"");
  EXPECT_EQ(bold->GetStyles().at(CResourceFont::Regular).fileName, bold->m_sPath);
  EXPECT_TRUE(FromXml("Bold=\"B.fnt\"")->GetStyles().count(CResourceFont::Bold));
  EXPECT_FALSE(FromXml("")->GetStyles().count(CResourceFont::Regular)); // a bitmap font has no styles
}

TEST_F(FontResources, ABitmapFontGetsItsTextureOnCommitAndCountsItsMemory)
{
  CResourceFont* font = FromXml("");
  EXPECT_EQ(font->GetMemorySize(), 0u);
  font->Load();
  EXPECT_FALSE(font->IsLoaded());
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0) << "the loader thread makes no texture";
  font->Commit();
  ASSERT_TRUE(font->IsLoaded());
  ASSERT_NE(font->m_pFont->m_pTexture, nullptr);
  EXPECT_EQ(font->m_pFont->m_pTexture->owners, std::vector<int32_t>{kFontGroup});
  EXPECT_FALSE(font->m_pFont->m_bApplyRenderState);
  EXPECT_EQ(font->m_pFont->m_pszName, nullptr);
  // The embedded sheet as an alpha texture: a byte a texel, not padded.
  EXPECT_EQ(font->GetMemorySize(), 128u * 48);
  EXPECT_EQ(font->GetFontIndex(), 0);
  font->Unload();
  EXPECT_FALSE(font->IsLoaded());
  EXPECT_EQ(font->m_pFont, nullptr);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0);

  // Mipmaps change the size: the 48 rows are padded to 64 and a texel takes 4 bytes, which makes
  // 128 x 64 x 4 = 32768, and the smaller levels add a third, 10922. The font stays loaded, so its
  // texture must go when TearDown deletes the resource.
  CResourceFont* mipmapped = FromXml("GenerateMipmap=\"True\"", "Box", "Font:Mip");
  LoadNow(*mipmapped);
  EXPECT_EQ(mipmapped->GetMemorySize(), 128u * 64 * 4 + 128u * 64 * 4 / 3);
}

TEST_F(FontResources, ResourcesOfOneFileShareOneFontUntilTheLastRelease)
{
  // Two resource names, one file. GetCount counts fonts and not their users, so it stays 1 until
  // the second Unload.
  CResourceFont* first = FromXml("");
  CResourceFont* second = FromXml("", "Box", "Font:Other");
  LoadNow(*first);
  LoadNow(*second);
  ASSERT_NE(first->m_pFont, nullptr);
  EXPECT_EQ(first->m_pFont, second->m_pFont);
  EXPECT_EQ(m_loader.GetCache()->GetCount(), 1u);

  first->Unload();
  EXPECT_EQ(m_loader.GetCache()->GetCount(), 1u);
  EXPECT_NE(second->m_pFont->m_pTexture, nullptr); // still alive and drawable
  second->Unload();
  EXPECT_EQ(m_loader.GetCache()->GetCount(), 0u);
  EXPECT_EQ(Zarn::VideoMemory::CountTextures(), 0) << "the font and its texture are gone";

  // A pending font (loaded, never committed) is released as well.
  first->Load();
  EXPECT_EQ(m_loader.GetCache()->GetCount(), 1u);
  first->Unload();
  EXPECT_EQ(m_loader.GetCache()->GetCount(), 0u);
}

// Two loader threads may read one file at the same time: the later font is
// not entered over the earlier (which would then never be freed), it takes a
// share of it and goes.
TEST_F(FontResources, AFontEnteredTwiceForOnePathIsSharedNotReplaced)
{
  CFontCache cache;
  auto* earlier = new CFont();
  auto* later = new CFont();
  EXPECT_EQ(cache.Add(earlier, "Fonts/Box"), earlier);
  // The second Add returns the font already there and counts another use. The rejected font stays
  // with the caller, who has to delete it; the earlier one is left to the cache.
  EXPECT_EQ(cache.Add(later, "Fonts/Box"), earlier);
  delete later;
  cache.Release(earlier);
  EXPECT_EQ(cache.GetCount(), 1u) << "one use left";
  cache.Release(earlier);
  EXPECT_EQ(cache.GetCount(), 0u);
}

TEST_F(FontResources, TextViewStylesKeepTheirRegistryIdsAcrossAReload)
{
  WriteFont(m_dir + "/Fonts", "Sans.fnt", AsciiBoxFont());
  WriteFont(m_dir + "/Fonts", "SansBold.fnt", AsciiBoxFont());
  Zarn::Text::FontRegistry* registry = Zarn::Text::g_pTextServices->GetFonts();
  // Takes id 0, so the styles get 1 and 2 and the expected font index cannot be confused with the
  // 0 of an unloaded font.
  registry->Add("Font:Earlier-Regular", nullptr);
  CResourceFont* font = FromXml("Format=\"Fnt\" Regular=\"Sans.fnt\" Bold=\"SansBold.fnt\"", "Sans", "Font:Sans");
  m_manager->AddResource("Font:Sans", m_resources.back().release());
  m_resources.pop_back();
  font->Load();
  EXPECT_FALSE(font->IsLoaded());
  font->Commit();
  ASSERT_TRUE(font->IsLoaded());
  EXPECT_EQ(font->GetMemorySize(), 0u);
  EXPECT_EQ(font->m_pFont, nullptr);
  EXPECT_EQ(registry->Find("Font:Sans-Regular"), 1);
  EXPECT_EQ(registry->Find("Font:Sans-Bold"), 2);
  EXPECT_EQ(font->GetFontIndex(), 1);
  const CResourceFont::SStyleEntry& bold = font->GetStyles().at(CResourceFont::Bold);
  EXPECT_EQ(bold.registeredName, "Font:Sans-Bold");
  ASSERT_NE(dynamic_cast<Zarn::Font::ZarnFont*>(bold.font), nullptr);
  EXPECT_EQ((*registry)[2], bold.font);
  using Names = std::map<int32_t, std::string>;
  const Ulmara::AttributeContext* context = m_loader.GetContext();
  EXPECT_EQ(font->GetContext(), context);
  EXPECT_EQ(context->fonts, (Names{{1, "Font:Sans-Regular"}, {2, "Font:Sans-Bold"}}));

  // Unload empties the context's names and the registry's font pointers, but the two ids stay
  // reserved.
  font->Unload();
  EXPECT_TRUE(context->fonts.empty());
  EXPECT_FALSE(font->IsLoaded());
  EXPECT_EQ(font->GetFontIndex(), 0);
  EXPECT_EQ((*registry)[1], nullptr) << "the id stays taken, without its font";
  // This would take a freed id if Unload gave ids back. It gets 3 instead, so the reload finds 1
  // and 2 again and the registry ends with four entries.
  registry->Add("Font:Later-Regular", nullptr);
  LoadNow(*font);
  EXPECT_EQ(font->GetFontIndex(), 1);
  EXPECT_EQ(font->GetStyles().at(CResourceFont::Bold).id, 2);
  EXPECT_EQ((*registry)[1], font->GetStyles().at(CResourceFont::Regular).font);
  EXPECT_EQ(registry->Size(), 4);
  EXPECT_EQ(context->fonts, (Names{{1, "Font:Sans-Regular"}, {2, "Font:Sans-Bold"}}));
}

TEST_F(FontResources, AVectorFontReadsItsOwnFileWithoutStylesAndCountsNoMemory)
{
  Tools::SVefoFont vefo;
  Tools::SVefoGlyph x;
  x.code = 'X';
  x.width = x.height = x.advance = 0.5f;
  x.commands = {0, 1, 1, 1};
  x.points = {0, 0, 32767, 0, 0, 32767, 0, 0};
  vefo.glyphs.push_back(x);
  std::string error;
  ASSERT_TRUE(Tools::WriteFileBytes(m_dir + "/Fonts/Vector.fnt", Tools::MakeVefo(vefo), error)) << error;
  // Without style attributes the font's own file becomes the Regular style, the one looked up
  // below.
  CResourceFont* font = FromXml("Format=\"Vefo\"", "Vector", "Font:Vector");
  font->Load(); // built here, registered at commit
  EXPECT_FALSE(font->IsLoaded());
  font->Commit();
  ASSERT_TRUE(font->IsLoaded());
  auto* vector = dynamic_cast<Zarn::Font::ZarnVectorFont*>(font->GetStyles().at(CResourceFont::Regular).font);
  ASSERT_NE(vector, nullptr);
  // The index is the character code, 88, although the font holds a single glyph.
  EXPECT_EQ(vector->GetGlyphIndex('X'), int('X'));
  EXPECT_EQ(font->GetMemorySize(), 0u);
  font->Unload();
  EXPECT_FALSE(font->IsLoaded());
}

TEST_F(FontResources, FreetypeAndCustomFontsRegisterTheirNamesButNeverLoad)
{
  Zarn::Text::FontRegistry* registry = Zarn::Text::g_pTextServices->GetFonts();
  for (const char* format : {"Freetype", "Custom"}) {
    // The test writes neither Other.fnt nor R.ttf. Loading these formats is still not fatal and
    // leaves a registered name with a null font.
    CResourceFont* font = FromXml(std::string("Format=\"") + format + "\" Regular=\"R.ttf\"", "Other");
    // The style name in the registry starts with the name given here and not with the default one
    // given to FromXml, so this has to come before the load.
    m_manager->AddResource(format, m_resources.back().release());
    m_resources.pop_back();
    LoadNow(*font);
    EXPECT_FALSE(font->IsLoaded()) << format;
    const int32_t id = registry->Find(std::string(format) + "-Regular");
    ASSERT_GE(id, 0) << format;
    EXPECT_EQ((*registry)[id], nullptr);
    EXPECT_EQ(font->GetFontIndex(), id);
  }
}

TEST_F(FontResources, TheImageBinderSetsTheImagesOfRegisteredTexturesOnly)
{
  Ulmara::ImageBinder binder;
  binder.BindGemsIcon(5, 1.5f, 0.25f, -0.5f);
  binder.Bind(6, {"Texture:Missing", CFont::image_Tint, 1.0f, 0.0f, 0.0f});
  // Bindings are kept by character code, so two remain, for 5 and 6, with the later values for 5.
  binder.BindGemsIcon(5, 2.0f, 0.5f, -0.25f); // replaces the first
  ASSERT_EQ(binder.GetBindings().size(), 2u);

  Ulmara::CResourceTexture* gems = AddGemsTexture();

  auto font = LoadBoxFont(m_dir, m_dir + "/Box.fnt", false);
  // Without a font or a manager Apply does nothing; the check below shows that the font was not
  // touched.
  binder.Apply(nullptr, m_manager.get());
  binder.Apply(font.get(), nullptr);
  EXPECT_EQ(font->m_aCharImages[5].texture, nullptr);
  binder.Apply(font.get(), m_manager.get());
  const CFont::SCharImage& image = font->m_aCharImages[5];
  EXPECT_EQ(image.texture, gems->GetTexture());
  EXPECT_EQ(image.flags, 11u);
  EXPECT_EQ(image.scale, 2.0f);
  EXPECT_EQ(image.offsetX, 0.5f);
  EXPECT_EQ(image.offsetY, -0.25f);
  EXPECT_EQ(font->m_aCharImages[6].texture, nullptr); // skipped, with a log line
  // The font's image points to the texture of gems, so the font goes first.
  font.reset();
  m_manager->RemoveResource(gems);
}

TEST_F(FontResources, TheLoadersBindingsReachNewBitmapFontsThatAskForThem)
{
  Ulmara::CResourceTexture* gems = AddGemsTexture();
  // Bindings are applied while a font loads, so this has to come before LoadNow.
  m_loader.GetImageBinder()->BindGemsIcon(7, 1.0f, 0.0f, 0.0f);

  CResourceFont* bound = FromXml("");
  LoadNow(*bound);
  EXPECT_EQ(bound->m_pFont->m_aCharImages[7].texture, gems->GetTexture());
  // The cache shares fonts by file, and both resources name the same one. With bound unloaded
  // first, plain gets a newly read font that has no image set.
  bound->Unload();
  CResourceFont* plain = FromXml("BindImages=\"False\"");
  LoadNow(*plain);
  EXPECT_EQ(plain->m_pFont->m_aCharImages[7].texture, nullptr);
  plain->Unload();
  m_manager->RemoveResource(gems);
}

TEST_F(FontResources, TheOverlayFontIsTheLoadedResourcesBitmapFont)
{
  EXPECT_EQ(Ulmara::FindResourceFont(m_manager.get(), Ulmara::kDebugFontName), nullptr); // not registered
  CResourceFont* font = FromXml("");
  // The lookup goes by the name given to the manager; FromXml was given another.
  m_manager->AddResource(Ulmara::kDebugFontName, m_resources.back().release());
  m_resources.pop_back();
  EXPECT_EQ(Ulmara::FindResourceFont(m_manager.get(), Ulmara::kDebugFontName), nullptr); // not loaded
  LoadNow(*font);
  EXPECT_EQ(Ulmara::FindResourceFont(m_manager.get(), Ulmara::kDebugFontName), font->m_pFont);
  EXPECT_EQ(Ulmara::FindResourceFont(nullptr, Ulmara::kDebugFontName), nullptr);
}

} // namespace
