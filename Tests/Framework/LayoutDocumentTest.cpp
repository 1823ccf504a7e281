#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HeadlessDevice.h"
#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulResourceLayout2D.h"
#include "Framework/Layout/ulShaderHelper.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tests/Framework/LayoutTestSupport.h"
#include "Tests/Framework/ResourceTestSupport.h"
#include "Tests/Framework/SimpleShaderSupport.h"
#include "Tools/ByteOut.h"
#include "Tools/LayoutWriter.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZRenderDevice.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;
using Tools::SLayoutFile;
using Tools::SLayoutObject;
using Tools::SLayoutProperty;

class LayoutDocuments : public LayoutFileTest {};

TEST_F(LayoutDocuments, BinaryObjectsFirstThenXml)
{
  SLayoutFile file;
  file.binaryFile = "Body.bil";
  file.binaryObjects = {Object("Layout/Panel", {{"Offset", "Vector2", "0.5;0.25"}, {"UpLink", "ObjectLink", "root/Xml"},
                                               {"DownLink", "ObjectLink", "root/Button"}, {"Tag", "string", "bin"}}),
                        Object("Button")};
  file.xmlObjects = {Object("Layout/Xml", {{"UpLink", "ObjectLink", "root/Panel"}, {"DownLink", "ObjectLink", "root/None"}})};
  CLayout2D* layout = Load("Doc", file);
  ASSERT_NE(layout, nullptr);
  ASSERT_EQ(layout->GetObjectCount(), 3);
  const char* paths[] = {"root/Panel", "root/Button", "root/Xml"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(layout->GetObject(i)->GetFullPath(), paths[i]);
    EXPECT_EQ(layout->GetObject(i)->GetObjectID(), i + 1);
    EXPECT_EQ(layout->FindObject(paths[i]), layout->GetObject(i));
  }
  EXPECT_EQ(layout->GetObject(-1), nullptr);
  EXPECT_EQ(layout->GetObject(3), nullptr);
  EXPECT_EQ(layout->FindObject("ROOT/PANEL"), layout->GetObject(0));
  EXPECT_EQ(layout->FindObject("root/Missing"), nullptr);

  IObject* panel = layout->GetObject(0);
  EXPECT_STREQ(panel->GetName(), "Panel");
  EXPECT_STREQ(panel->GetStringPropertyValue("Tag"), "bin");
  EXPECT_NEAR(panel->GetPosition().x, 0.5f, 1e-6f);
  // Links resolve at the end of each list: the XML object came too late.
  EXPECT_STREQ(panel->GetUpLink().path.c_str(), "");
  EXPECT_EQ(panel->GetDownLinkObject(), layout->GetObject(1));
  EXPECT_EQ(layout->GetObject(2)->GetUpLinkObject(), panel);
  EXPECT_STREQ(layout->GetObject(2)->GetDownLink().path.c_str(), "");
  EXPECT_EQ(layout->GetRoot()->GetShaderHelperFactory(), panel->GetShaderHelperFactory());
}

TEST_F(LayoutDocuments, VersionsOfTheDescriptor)
{
  for (const char* version : {"Dev", "1.3", "1.4", "1.8", "2.0"}) {
    SLayoutFile file;
    file.version = version;
    file.xmlObjects = {Object("A", {{"Offset", "Vector2", "1;0"}})};
    CLayout2D* layout = Load(std::string("V") + (version[0] == 'D' ? "dev" : version), file);
    ASSERT_EQ(layout->GetObjectCount(), 1) << version;
    EXPECT_NEAR(layout->GetObject(0)->GetPosition().x, 1.0f, 1e-6f) << version;
  }
  EXPECT_EQ(CResourceLayout2D::ParseVersion("1.0.0.1"), 2);
  EXPECT_EQ(CResourceLayout2D::ParseVersion("1.8"), 8);
  EXPECT_EQ(CResourceLayout2D::ParseVersion("1.80"), -1);
  EXPECT_EQ(CResourceLayout2D::ParseVersion(nullptr), -1);
}

TEST_F(LayoutDocuments, OldBodiesShiftTypeCodesAndHaveNoReplacements)
{
  SLayoutFile file;
  file.binaryFile = "Old.bil";
  file.bodyVersion = 3;
  SLayoutObject object = Object("Old", {{"Where", "Vector2", "1;2"}, {"Label", "string", "x"}, {"Hits", "int", "3"}});
  file.binaryObjects = {object};
  CLayout2D* layout = Load("Old", file);
  ASSERT_EQ(layout->GetObjectCount(), 1);
  IObject* read = layout->GetObject(0);
  auto* where = dynamic_cast<CGenericProperty<Vector2>*>(read->FindProperty("Where"));
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(where->GetValue().y, 2.0f);
  EXPECT_STREQ(read->GetStringPropertyValue("Label"), "x");
  EXPECT_EQ(read->GetIntPropertyValue("Hits"), 3);
}

TEST_F(LayoutDocuments, BrokenBodiesAndUnknownKinds)
{
  const int freeHandles = Zarn::VirtualFileSystem::CountFreeHandles();
  SLayoutFile file;
  file.binaryFile = "Bad.bil";
  file.badMagic = true;
  file.binaryObjects = {Object("Lost")};
  SLayoutObject unknown = Object("Strange");
  unknown.type = "Teapot";
  file.xmlObjects = {unknown, Object("Kept")};
  CLayout2D* layout = Load("Bad", file);
  ASSERT_EQ(layout->GetObjectCount(), 1);
  EXPECT_STREQ(layout->GetObject(0)->GetName(), "Kept");
  EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), freeHandles);

  SLayoutFile missing;
  missing.binaryFile = "Nowhere.bil";
  missing.xmlObjects = {Object("Kept")};
  CResourceLayout2D* resource = Register("Missing", missing);
  std::filesystem::remove(std::filesystem::path(dir) / "Nowhere.bil");
  resource->BeginLoad();
  resource->EndLoad();
  EXPECT_EQ(resource->GetLayout()->GetObjectCount(), 1);

  SLayoutFile teapot;
  teapot.binaryFile = "Teapot.bil";
  SLayoutObject odd = Object("Odd");
  odd.typeId = 12;
  teapot.binaryObjects = {odd};
  CResourceLayout2D* fatal = Register("Teapot", teapot);
  SR_EXPECT_FATAL(fatal->BeginLoad(), "Teapot.bil\": unknown object type 12");
  EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), freeHandles);
}

TEST_F(LayoutDocuments, ReplacementsFollowLanguageAndScreen)
{
  SLayoutFile file;
  file.binaryFile = "Repl.bil";
  SLayoutObject xml = Object("Label");
  xml.replacements = {{4, 0, "de", "", {{"Angle", "float", "1"}}}, {4, 0, "fr", "", {{"Angle", "float", "2"}}},
                      {4, 0, "", "Portrait", {{"Offset", "Vector2", "0;0.5"}}}};
  SLayoutObject bin = Object("Bin");
  bin.replacements = {{4, Zarn::LANG_FR, "", "", {{"Angle", "float", "3"}, {"Nothing", "float", "9"}}},
                      {5, 1, "", "", {{"Offset", "Vector2", "0.5;0"}}}};
  file.xmlObjects = {xml};
  file.binaryObjects = {bin};
  context.m_sLanguageCode = "de";
  CLayout2D* layout = Load("Repl", file);
  IObject* bin0 = layout->FindObject("root/Bin");
  IObject* label = layout->FindObject("root/Label");
  EXPECT_FLOAT_EQ(label->GetAngle(), 1.0f);
  EXPECT_FLOAT_EQ(bin0->GetAngle(), 0.0f);
  EXPECT_EQ(bin0->GetProperties()->GetReplacements()[0]->GetEntries().size(), 1u);

  for (int id : {3, 4, 5, 6})
    EXPECT_TRUE(dispatcher.HasSubscribers(id)) << id;

  context.m_sLanguageCode = "fr";
  dispatcher.Send(4);
  EXPECT_FLOAT_EQ(label->GetAngle(), 2.0f);
  EXPECT_FLOAT_EQ(bin0->GetAngle(), 3.0f);
  EXPECT_FLOAT_EQ(bin0->GetWorldTransform().angle, 3.0f); // the root was updated

  // A resize re-evaluates orientation but leaves the update to the screen.
  Zarn::g_Device.backBufferWidth = 1080;
  Zarn::g_Device.backBufferHeight = 1920;
  dispatcher.Send(5);
  EXPECT_FLOAT_EQ(bin0->m_pOffset->GetValue().x, 0.5f);
  EXPECT_FLOAT_EQ(label->m_pOffset->GetValue().y, 0.5f);
  EXPECT_FLOAT_EQ(bin0->GetPosition().x, 0.0f);
  dispatcher.Send(3);
  EXPECT_FLOAT_EQ(bin0->GetPosition().x, 0.5f);

  manager->FindResource("Layout2D:Repl")->Unload();
  for (int id : {3, 4, 5, 6})
    EXPECT_FALSE(dispatcher.HasSubscribers(id)) << id;
}

TEST_F(LayoutDocuments, CloneLinksCopiesToCopies)
{
  SLayoutFile file;
  file.xmlObjects = {Object("A", {{"DownLink", "ObjectLink", "root/B"}}), Object("B", {{"Offset", "Vector2", "1;1"}})};
  CResourceLayout2D* resource = Register("Clone", file);
  resource->BeginLoad();
  resource->EndLoad();
  std::unique_ptr<CLayout2D> copy(resource->GetLayout()->Clone());
  resource->Unload();
  ASSERT_EQ(copy->GetObjectCount(), 2);
  IObject* a = copy->FindObject("root/A");
  EXPECT_EQ(a->GetObjectID(), 1);
  EXPECT_EQ(a->GetDownLinkObject(), copy->FindObject("root/B"));
  EXPECT_NEAR(copy->FindObject("root/B")->GetPosition().y, 1.0f, 1e-6f);
  EXPECT_EQ(copy->GetEventDispatcher(), &dispatcher);
}

TEST_F(LayoutDocuments, AsyncLoadGivesTheSameDocument)
{
  SLayoutFile file;
  file.binaryFile = "Async.bil";
  file.binaryObjects = {Object("B1", {{"Scale", "Vector2", "-2;1"}}), Object("B2")};
  file.xmlObjects = {Object("X1", {{"Color", "RGBA", "1;2;3;4"}})};
  CLayout2D* sync = Load("Sync", file);
  CResourceManager::Request(Register("Async", file), false);
  manager->QueueRequested();
  FinishAsync();
  auto* async = static_cast<CResourceLayout2D*>(manager->FindResource("Layout2D:Async"))->GetLayout();
  ASSERT_NE(async, nullptr);
  ASSERT_EQ(async->GetObjectCount(), sync->GetObjectCount());
  for (int i = 0; i < sync->GetObjectCount(); ++i) {
    IObject* a = async->GetObject(i);
    IObject* s = sync->GetObject(i);
    EXPECT_STREQ(a->GetFullPath(), s->GetFullPath());
    EXPECT_EQ(a->GetObjectID(), s->GetObjectID());
    EXPECT_EQ(a->GetColor(), s->GetColor());
    EXPECT_EQ(a->GetScale().x, s->GetScale().x);
    EXPECT_EQ(a->m_pFlipX->GetValue(), s->m_pFlipX->GetValue());
  }
  EXPECT_TRUE(sync->GetObject(0)->m_pFlipX->GetValue());
  EXPECT_EQ(manager->FindResource("Layout2D:Async")->GetMemorySize(),
            44u + 3u * (sizeof(IObject) + 16u + 4u * 18u + 24u));
}

TEST_F(LayoutDocuments, DependenciesAndRenderer)
{
  SLayoutFile file;
  file.resourcesXml = "  <Resources><XmlFile Name='XmlFile:Needed' FileName='Needed'/></Resources>\n";
  file.xmlObjects = {Object("A")};
  Write("Needed.xml", "<X/>");
  CResourceLayout2D* resource = Register("Deps", file);
  ASSERT_EQ(resource->m_dependencies.size(), 1u);
  EXPECT_EQ(resource->m_dependencies[0], manager->FindResource("XmlFile:Needed"));
  EXPECT_EQ(resource->GetMemorySize(), 0u);

  CLayout2DRenderer empty;
  empty.Render();
  resource->BeginLoad();
  resource->EndLoad();
  CLayout2DRenderer renderer(resource->GetLayout());
  renderer.Render(); // no render module: the root has no renderer
}

TEST_F(LayoutDocuments, ObjectsTakeTheResidentShaderAndOutliveIt)
{
  HeadlessDevice device;
  SimpleShaderTest::LoadSimpleShader(dir, *manager);
  SLayoutFile file;
  file.xmlObjects = {Object("A")};
  CLayout2D* layout = Load("Shaded", file);
  CResourceBase* simple = manager->FindResource("Shader:System.Shaders.Simple");
  EXPECT_EQ(layout->GetRoot()->GetCachedShader(), simple);
  EXPECT_EQ(layout->GetObject(0)->GetCachedShader(), simple);
  ASSERT_NE(layout->GetObject(0)->GetShaderHelper(), nullptr);
  // The shader is destroyed first; the objects' helpers must not reach it then.
  manager.reset();
  CResourceManager::SetInstance(nullptr);
}

} // namespace
