/*
 * Drives an asset module through Init, Update and Shutdown over files in a test directory, and
 * checks the shared state it creates and takes down: the resource manager instance, the image
 * loader list, audio group volumes and the text services. The fixture mounts a volume and writes a
 * small system resource list; each test then calls Init itself, which needs that list. Background
 * loads finish only while Update is being called, so such tests poll it until a deadline. Several
 * tests also initialise again after Shutdown, to show that nothing of the first run blocks a
 * second one.
 */
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"

#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Texture/ulResourceRenderTarget.h"
#include "Framework/Resources/Texture/ulResourceTexture.h"
#include "Framework/Text/ulErrorAttribute.h"
#include "Framework/Text/ulStyleAttributes.h"
#include "ZarN/TextView/AttributedTextParser.h"
#include "ZarN/TextView/ErrorFactory.h"
#include "ZarN/TextView/GlyphCache.h"
#include "ZarN/TextView/ReplacementCache.h"
#include "ZarN/TextView/ColorAttributes.h"
#include "ZarN/TextView/LayoutSettingAttributes.h"
#include "ZarN/TextView/TextServices.h"
#include "ZarN/VideoMemory/ZVM_Loader.h"
#include "ZarN/VideoMemory/ZarnVideoMemory.h"
#include "ZarN/VideoMemory/ZVM_Texture.h"
#include "ZarN/ZAudioController.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using Ulmara::CAssetModule;
using Ulmara::CResourceManager;

class AssetModule : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Starts from an empty file system, so that the volume mounted below is the one the tests read
    // from.
    Zarn::VirtualFileSystem::Shutdown();
    // The running test's name is part of the directory name, which keeps the files of different
    // tests apart.
    dir = MakeTestDir(std::string("Asset") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(dir.c_str());
    volume->Mount();
    // Both entries point at the same file, so they differ only in Load='False': the first must be
    // loaded by Init, the second registered but left alone. The directory path, the file name and
    // the loader's ".xml" together give System/Configs/Settings.xml.
    Write("System/Configs/SystemResources.res",
          "<Resources><Directory Path='System/Configs/'>"
          "<XmlFile Name='XmlFile:System.Configs.Settings' FileName='Settings'/>"
          "<XmlFile Name='XmlFile:System.Configs.Later' FileName='Settings' Load='False'/>"
          "</Directory></Resources>");
    Write("System/Configs/Settings.xml", "<Settings/>");
  }
  void TearDown() override
  {
    // The order matters: the module goes while its files and the file system still exist, and the
    // volume object goes last because the file system was given it by Mount and must let go of it
    // first.
    module.reset();
    Zarn::VirtualFileSystem::Shutdown();
    volume.reset();
  }
  void Write(const std::string& path, const std::string& text)
  {
    // Missing parent directories are created because an ofstream does not make them. The stream is
    // a temporary, so the file is closed, and its text on disk, when the statement ends.
    const std::filesystem::path full = std::filesystem::path(dir) / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }

  // The default texture is an engine texture.
  HeadlessDevice device;
  std::string dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> volume;
  // Constructed together with the fixture, before SetUp mounts the volume, so the constructor
  // cannot depend on files; those are read in Init.
  std::unique_ptr<CAssetModule> module = std::make_unique<CAssetModule>();
};

TEST_F(AssetModule, InitLoadsTheResidentSystemGroupWithTheDefaultTexture)
{
  EXPECT_STREQ(module->GetName(), "AssetModule");
  EXPECT_EQ(module->GetId(), 0);
  EXPECT_EQ(module->GetPriority(), 8);
  EXPECT_EQ(module->GetManager(), nullptr);
  // A second Init on a running module returns false. It is accepted again after Shutdown, as later
  // tests show.
  ASSERT_TRUE(module->Init());
  EXPECT_FALSE(module->Init());
  CResourceManager* manager = module->GetManager();
  EXPECT_EQ(CResourceManager::GetInstance(), manager);

  // The two spellings differ only in case and must find the same resource. The name is not in the
  // list SetUp writes, so the module supplies it itself.
  ASSERT_TRUE(manager->HasResource("texture:system.textures.default"));
  Ulmara::CResourceBase* texture = manager->FindResource("Texture:System.Textures.Default");
  EXPECT_TRUE(texture->IsLoaded());
  EXPECT_EQ(texture->m_sKindName, "Texture");
  EXPECT_EQ(texture->GetMemorySize(), 8u * 8u * 4u);
  // Built by the "Texture" loader from memory: 8 by 8 opaque white texels.
  auto* engineTexture = dynamic_cast<Ulmara::CResourceTexture*>(texture);
  ASSERT_NE(engineTexture, nullptr);
  ASSERT_NE(engineTexture->GetTexture(), nullptr);
  EXPECT_EQ(engineTexture->GetTexture()->imageWidth, 8);
  EXPECT_EQ(engineTexture->GetTexture()->imageHeight, 8);
  int w = 0, h = 0;
  // ReadPixels reports the size through w and h. The scan covers w * h * 4 bytes, so alpha is
  // checked along with the colour channels.
  const Zarn::VideoMemory::PixelBuffer pixels(engineTexture->GetTexture()->ReadPixels(w, h));
  ASSERT_NE(pixels, nullptr);
  EXPECT_TRUE(std::all_of(pixels.get(), pixels.get() + w * h * 4, [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(manager->IsGroupRequested("System"));
  EXPECT_TRUE(manager->FindResource("XmlFile:System.Configs.Settings")->IsLoaded());
  EXPECT_FALSE(manager->FindResource("XmlFile:System.Configs.Later")->IsLoaded());

  // The resident group survives an unload of everything unused.
  manager->UnloadUnused();
  EXPECT_TRUE(texture->IsLoaded());

  // Like Init, Shutdown succeeds once per run, and it clears both the module's manager pointer and
  // the global instance.
  EXPECT_TRUE(module->Shutdown());
  EXPECT_FALSE(module->Shutdown());
  EXPECT_EQ(module->GetManager(), nullptr);
  EXPECT_EQ(CResourceManager::GetInstance(), nullptr);
}

TEST_F(AssetModule, InitSetsTheMusicGroupAndGroupZeroToFullVolume)
{
  // Fetched before Init so that the group already exists and can be turned down; Init must then
  // reuse it rather than make another.
  const uint8_t music = Zarn::GetMusicGroup();
  // Both volumes start below full, so a reading of 1.0 afterwards can only come from Init.
  Zarn::SetSoundGroupVolume(music, 0.25f);
  Zarn::SetSoundGroupVolume(0, 0.5f);
  ASSERT_TRUE(module->Init());
  EXPECT_EQ(Zarn::GetMusicGroup(), music) << "made once";
  EXPECT_FLOAT_EQ(Zarn::g_AudioController.groups[music].volume, 1.0f);
  EXPECT_FLOAT_EQ(Zarn::g_AudioController.groups[0].volume, 1.0f);
}

TEST_F(AssetModule, EveryKindGetsItsLoaderWithItsFolderAndExtension)
{
  // The kinds in the order their loaders are added; "Texture" chooses its
  // extension by format.
  struct SKind {
    const char* name;
    const char* folder;
    const char* extension;
  };
  const SKind kinds[] = {
      {"Font", "Fonts\\", ".fnt"},          {"Texture", "Textures\\", ""},
      {"Camera", "Cameras\\", ".cam"},      {"Buffer", "", ""},
      {"Sound", "Sounds\\", ""},            {"Script", "Scripts\\", ".lua"},
      {"Spline", "Splines\\", ".spl"},      {"Effect", "", ".ptc"},
      {"RenderTarget", "", ".bmp"},         {"Collision", "Collision\\", ".bct"},
      {"Layout2D", "", ".2dl"},             {"TexAnim", "TexAnims\\", ".tax"},
      {"Graph", "Graphs\\", ".gra"},        {"Mask", "Masks\\", ".msk"},
      {"TextureAtlas", "", ".atlas"},       {"XmlFile", "", ".xml"},
      {"ResourceList", "", ".res"},         {"SpineAnim", "SpineAnims\\", ".json"},
      {"Shader", "Shaders\\", ".shcfg"},    {"Dictionary", "Dictionaries\\", ".dix"},
      {"JsonFile", "", ".json"},
  };
  ASSERT_TRUE(module->Init());
  CResourceManager* manager = module->GetManager();
  // Checked with an ASSERT because the loop indexes s_kinds by position and would run past its end
  // if the two tables differed in length.
  ASSERT_EQ(std::size(kinds), size_t(CAssetModule::kKindCount));
  int built = 0;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const SKind& kind = kinds[i];
    SCOPED_TRACE(kind.name);
    // The position counts too: s_kinds must hold the kinds in this same order.
    EXPECT_STREQ(CAssetModule::s_kinds[i].kindName, kind.name);
    // Kinds whose subsystem is not built yet have no loader.
    Ulmara::CResourceLoader* loader = manager->GetLoader(kind.name);
    if (!loader)
      continue;
    ++built;
    EXPECT_EQ(loader->m_sKindName, kind.name);
    EXPECT_EQ(loader->m_sFolder, kind.folder);
    EXPECT_EQ(loader->m_sExtension, kind.extension);
  }
  // The table has 21 kinds, so at most one may be without a loader.
  EXPECT_GE(built, 20);
}

TEST_F(AssetModule, AResourceReleasedDuringABatchUnloadsOnceTheLoaderIsIdle)
{
  // There is no Directory element here, so FileName carries the whole path.
  Write("Level.res", "<R><XmlFile Name='Level' FileName='System/Configs/Settings'/></R>");
  ASSERT_TRUE(module->Init());
  CResourceManager* manager = module->GetManager();
  manager->AddResourceList("Level.res", "Level");
  // Requesting only marks the group as wanted; QueueRequested is what hands its resources to the
  // loading thread.
  manager->RequestGroup("Level");
  manager->QueueRequested();
  Ulmara::CResourceBase* level = manager->FindResource("Level");
  // Committed by an update; released at once after; unloaded by a later update.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // One five-second deadline covers this loop and the next, so a stalled load or unload ends in a
  // failed check instead of a hang.
  while (!level->IsLoaded() && std::chrono::steady_clock::now() < deadline) {
    module->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(level->IsLoaded());
  manager->ReleaseGroup("Level");
  while (!manager->IsIdle() && std::chrono::steady_clock::now() < deadline) {
    module->Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(manager->IsIdle());
  EXPECT_FALSE(level->IsLoaded());
  // Unloading takes only what no group requests any more, so the system group's file stays.
  EXPECT_TRUE(manager->FindResource("XmlFile:System.Configs.Settings")->IsLoaded());
}

TEST_F(AssetModule, UpdateWithNothingQueuedOnlyEmptiesTheDoneList)
{
  ASSERT_TRUE(module->Init());
  CResourceManager* manager = module->GetManager();
  Ulmara::CResourceBase* settings = manager->FindResource("XmlFile:System.Configs.Settings");
  manager->GetAsyncLoader()->Enqueue(settings); // loaded already: the thread drops it
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Update is deliberately not called while waiting: the loading thread alone has to work off the
  // queue.
  while (!manager->GetAsyncLoader()->IsIdle() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  module->Update();
  EXPECT_TRUE(manager->IsIdle());
  EXPECT_TRUE(settings->IsLoaded());
}

TEST_F(AssetModule, AMissingSystemListIsFatal)
{
  // Removed after SetUp wrote it and before Init opens it. The message quotes the path relative to
  // the volume, not the one on disk.
  std::filesystem::remove(dir + "/System/Configs/SystemResources.res");
  SR_EXPECT_FATAL(module->Init(), "Failed to open \"System/Configs/SystemResources.res\"");
}

} // namespace

namespace {

std::vector<std::string> ImageExtensions()
{
  std::vector<std::string> out;
  // Follows the linked list from its head, so the result also shows the order of registration in
  // the list, not just which loaders are present.
  for (Zarn::VideoMemory::CDataLoader* l = Zarn::VideoMemory::GetFirstLoader(); l; l = l->GetNext())
    out.push_back(l->GetExtension());
  return out;
}

TEST_F(AssetModule, RegistersTheImageLoadersAndATextureGroupWhileInitialised)
{
  // -1 stands for "no group", both before Init and after Shutdown.
  EXPECT_EQ(module->GetTextureGroup(), -1);
  ASSERT_TRUE(module->Init());
  // WEBP, JPT and JPG sit at the head of the list only while the module is initialised; Shutdown
  // takes out these three and leaves the rest in their order.
  EXPECT_EQ(ImageExtensions(), (std::vector<std::string>{"WEBP", "JPT", "JPG", "MPT", "DCTZ", "BMP"}));
  const int group = module->GetTextureGroup();
  EXPECT_GT(group, 0);
  // The static_cast is unchecked and relies on the kind name to select the right loader type. A
  // null result stays null through the cast, so the ASSERT below still catches it.
  auto* textures = static_cast<Ulmara::CResourceTexture::CLoader*>(module->GetManager()->GetLoader("Texture"));
  ASSERT_NE(textures, nullptr);
  EXPECT_EQ(textures->m_textureGroup, group);
  auto* targets = static_cast<Ulmara::CResourceRenderTarget::CLoader*>(module->GetManager()->GetLoader("RenderTarget"));
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->m_textureGroup, group);

  ASSERT_TRUE(module->Shutdown());
  EXPECT_EQ(module->GetTextureGroup(), -1);
  EXPECT_EQ(ImageExtensions(), (std::vector<std::string>{"MPT", "DCTZ", "BMP"}));
  // Each initialisation gets a group of its own.
  ASSERT_TRUE(module->Init());
  // The number is not handed out again after Shutdown, so a group id kept from an earlier run
  // never matches the new one.
  EXPECT_NE(module->GetTextureGroup(), group);
}

} // namespace

namespace {

// A tag that keeps its value.
class AttributedTextTestTag : public Zarn::Text::Attribute {
public:
  explicit AttributedTextTestTag(std::string text) : value(std::move(text))
  {
    Zarn::RegisterClass<AttributedTextTestTag>(this);
  }
  // The text as the factory received it, with the parser's escapes already resolved.
  std::string value;
};

TEST_F(AssetModule, StartsTheTextServicesAndReleasesThemAtShutdown)
{
  using namespace Zarn::Text;
  ASSERT_TRUE(module->Init());
  TextServices* services = g_pTextServices;
  ASSERT_NE(services, nullptr);
  ASSERT_NE(services->parser, nullptr);
  ASSERT_NE(services->errors, nullptr);
  EXPECT_NE(services->namedColors, nullptr);
  EXPECT_NE(services->fonts, nullptr);
  EXPECT_NE(services->sprites, nullptr);
  ASSERT_NE(services->glyphCache, nullptr);
  // The cache's texture is registered by name with video memory, so the lookup must return the
  // very same object.
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("Font:GlyphCache"), services->glyphCache->texture);
  AttributedText out;
  ASSERT_TRUE(services->GetReplacements()->Lookup("nbsp", out));
  // The no-break space U+00A0 takes two bytes in UTF-8: C2 A0.
  EXPECT_EQ(out.text, "\xC2\xA0");

  // The backslash escapes inside tags.
  services->parser->RegisterFactory("test", [](const char* value, const ErrorFactory&) {
    return AttributeRef(new AttributedTextTestTag(value));
  });
  // The parser sees a\:b, where the backslash makes the colon part of the value instead of a
  // separator. The tag and its closing {:} give one marker each, hence two.
  const AttributedText parsed = services->parser->Parse("{test:a\\:b}x{:}", *services->errors);
  ASSERT_EQ(parsed.markers.size(), 2u);
  EXPECT_EQ(static_cast<AttributedTextTestTag*>(parsed.markers[0].attribute.Get())->value, "a:b");
  // The engine's tags, the framework's style tags and its error attribute.
  const AttributedText styled = services->parser->Parse("{bold:}{c:red}{size:1em}{x:}x{:}{:}{:}{:}", *services->errors);
  // Four opening and four closing tags make eight markers in text order, so indices 0 to 3 are the
  // opening ones.
  ASSERT_EQ(styled.markers.size(), 8u);
  EXPECT_NE(dynamic_cast<Ulmara::BoldStyleAttribute*>(styled.markers[0].attribute.Get()), nullptr);
  EXPECT_NE(dynamic_cast<ColorAttribute*>(styled.markers[1].attribute.Get()), nullptr);
  EXPECT_NE(dynamic_cast<FontSizeAttribute*>(styled.markers[2].attribute.Get()), nullptr);
  // An unknown tag does not stop the parse: it still gets its marker, with an attribute that
  // carries the message.
  EXPECT_EQ(dynamic_cast<Ulmara::ErrorAttribute*>(styled.markers[3].attribute.Get())->GetMessage(),
            "No factory found for 'x'");

  // The parsed texts above are still alive here and keep their attributes until the test ends, so
  // attributes must be able to outlive the services that made them.
  ASSERT_TRUE(module->Shutdown());
  EXPECT_EQ(g_pTextServices, nullptr);
  EXPECT_EQ(Zarn::VideoMemory::FindTexture("Font:GlyphCache"), nullptr);
  ASSERT_TRUE(module->Init());
  EXPECT_NE(g_pTextServices, nullptr);
}

} // namespace
