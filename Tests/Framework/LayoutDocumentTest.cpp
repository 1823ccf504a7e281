/*
 * Writes small layout documents to a content folder, loads them through the resource manager and
 * checks what comes out: object order and numbering, links, version handling, damaged input,
 * replacements, cloning, asynchronous loading, dependencies and shader use. The tests mostly take
 * the same path: a file description is filled in, Register writes the descriptor, the optional
 * binary body and a resource list, and BeginLoad followed by EndLoad builds the layout. Load does
 * all of that in one call, while tests that must act between registering and loading call the
 * steps themselves. The context and dispatcher given to the layout loader are fixture members, so
 * changing the language or sending an event reaches layouts that are already loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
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
#include "ZarN/ZVFS/ZVFS_Dir.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;
using Tools::SLayoutFile;
using Tools::SLayoutObject;
using Tools::SLayoutProperty;

// Adds nothing to the file fixture; it gives these tests their own suite name. Manager, context
// and dispatcher come from the base, and gtest builds a new fixture for each test, so a layout
// name can be used again in another test.
class LayoutDocuments : public LayoutFileTest {};

TEST_F(LayoutDocuments, BinaryObjectsFirstThenXml)
{
  SLayoutFile file;
  file.binaryFile = "Body.bil";
  // The two links of the panel differ in timing. Button comes later in the same binary list, so it
  // exists when that list is resolved; Xml belongs to the descriptor's list, which is read
  // afterwards.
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
    // IDs count from one and run on across both lists: Panel has index 0 and ID 1, Xml has index 2
    // and ID 3.
    EXPECT_EQ(layout->GetObject(i)->GetObjectID(), i + 1);
    EXPECT_EQ(layout->FindObject(paths[i]), layout->GetObject(i));
  }
  // An index on either side of the range 0 to 2 yields null.
  EXPECT_EQ(layout->GetObject(-1), nullptr);
  EXPECT_EQ(layout->GetObject(3), nullptr);
  // The lookup ignores case, for the root part of the path as well as for the object name.
  EXPECT_EQ(layout->FindObject("ROOT/PANEL"), layout->GetObject(0));
  EXPECT_EQ(layout->FindObject("root/Missing"), nullptr);

  IObject* panel = layout->GetObject(0);
  EXPECT_STREQ(panel->GetName(), "Panel");
  EXPECT_STREQ(panel->GetStringPropertyValue("Tag"), "bin");
  EXPECT_NEAR(panel->GetPosition().x, 0.5f, 1e-6f);
  // Links resolve at the end of each list: the XML object came too late.
  EXPECT_STREQ(panel->GetUpLink().path.c_str(), "");
  // A forward link works within one list, because links are resolved once the whole list has been
  // read.
  EXPECT_EQ(panel->GetDownLinkObject(), layout->GetObject(1));
  // The opposite direction succeeds: the binary objects are all present by the time the XML list
  // is resolved.
  EXPECT_EQ(layout->GetObject(2)->GetUpLinkObject(), panel);
  // A link whose target doesn't exist ends with an empty path, not with the unresolved text.
  EXPECT_STREQ(layout->GetObject(2)->GetDownLink().path.c_str(), "");
  EXPECT_EQ(layout->GetRoot()->GetShaderHelperFactory(), panel->GetShaderHelperFactory());
}

TEST_F(LayoutDocuments, VersionsOfTheDescriptor)
{
  for (const char* version : {"Dev", "1.3", "1.4", "1.8", "2.0"}) {
    SLayoutFile file;
    file.version = version;
    file.xmlObjects = {Object("A", {{"Offset", "Vector2", "1;0"}})};
    // The name becomes part of file and resource names, so each version gets its own layout, from
    // Vdev and V1.3 to V2.0.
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
  // The writer emits a version 3 body, in which the property type codes differ from the current
  // ones. Three different types are used so that a wrong shift shows in the kind of property made
  // or in its value.
  file.bodyVersion = 3;
  SLayoutObject object = Object("Old", {{"Where", "Vector2", "1;2"}, {"Label", "string", "x"}, {"Hits", "int", "3"}});
  file.binaryObjects = {object};
  CLayout2D* layout = Load("Old", file);
  ASSERT_EQ(layout->GetObjectCount(), 1);
  IObject* read = layout->GetObject(0);
  // The cast checks the decoded type itself: a code mapped to another type would create a
  // different property class and leave null here.
  auto* where = dynamic_cast<CGenericProperty<Vector2>*>(read->FindProperty("Where"));
  ASSERT_NE(where, nullptr);
  EXPECT_EQ(where->GetValue().y, 2.0f);
  EXPECT_STREQ(read->GetStringPropertyValue("Label"), "x");
  EXPECT_EQ(read->GetIntPropertyValue("Hits"), 3);
}

TEST_F(LayoutDocuments, BrokenBodiesAndUnknownKinds)
{
  // Taken before the first load, so that a body file left open on one of the failing paths below
  // shows as a lower count.
  const int freeHandles = Zarn::VirtualFileSystem::CountFreeHandles();
  SLayoutFile file;
  file.binaryFile = "Bad.bil";
  // A body with the wrong magic is dropped as a whole but doesn't stop the load: Lost never
  // appears, and the descriptor's objects are still read.
  file.badMagic = true;
  file.binaryObjects = {Object("Lost")};
  SLayoutObject unknown = Object("Strange");
  // In the descriptor an unknown type name costs just that object; Kept, which follows it, is
  // still created.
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
  // Register has just written this body because binaryFile is set, so it is deleted here, between
  // registering and loading. Load would leave no room for that step.
  std::filesystem::remove(std::filesystem::path(dir) / "Nowhere.bil");
  resource->BeginLoad();
  resource->EndLoad();
  EXPECT_EQ(resource->GetLayout()->GetObjectCount(), 1);

  SLayoutFile teapot;
  teapot.binaryFile = "Teapot.bil";
  SLayoutObject odd = Object("Odd");
  // An unknown type number in a binary body is fatal, unlike an unknown type name in the
  // descriptor.
  odd.typeId = 12;
  teapot.binaryObjects = {odd};
  CResourceLayout2D* fatal = Register("Teapot", teapot);
  SR_EXPECT_FATAL(fatal->BeginLoad(), "Teapot.bil\": unknown object type 12");
  // The body file must be closed on the fatal path too, so the count is again the one taken at the
  // start.
  EXPECT_EQ(Zarn::VirtualFileSystem::CountFreeHandles(), freeHandles);
}

TEST_F(LayoutDocuments, ReplacementsFollowLanguageAndScreen)
{
  SLayoutFile file;
  file.binaryFile = "Repl.bil";
  SLayoutObject xml = Object("Label");
  // The descriptor names its conditions as text, a language code or an orientation, while the
  // binary object below gives them as numbers. Both forms have to react to the same events.
  xml.replacements = {{4, 0, "de", "", {{"Angle", "float", "1"}}}, {4, 0, "fr", "", {{"Angle", "float", "2"}}},
                      {4, 0, "", "Portrait", {{"Offset", "Vector2", "0;0.5"}}}};
  SLayoutObject bin = Object("Bin");
  bin.replacements = {{4, Zarn::LANG_FR, "", "", {{"Angle", "float", "3"}, {"Nothing", "float", "9"}}},
                      {5, 1, "", "", {{"Offset", "Vector2", "0.5;0"}}}};
  file.xmlObjects = {xml};
  file.binaryObjects = {bin};
  // Set before loading, since the replacements are evaluated once during the load: the label
  // starts with the German angle 1, and the French one of Bin is not applied.
  context.m_sLanguageCode = "de";
  CLayout2D* layout = Load("Repl", file);
  IObject* bin0 = layout->FindObject("root/Bin");
  IObject* label = layout->FindObject("root/Label");
  EXPECT_FLOAT_EQ(label->GetAngle(), 1.0f);
  EXPECT_FLOAT_EQ(bin0->GetAngle(), 0.0f);
  // Two entries were written, but Nothing matches no property of the object, so the loader keeps
  // only the one for Angle.
  EXPECT_EQ(bin0->GetProperties()->GetReplacements()[0]->GetEntries().size(), 1u);

  // A loaded layout listens to these four events; the same loop after the unload checks that it
  // has let go of all of them.
  for (int id : {3, 4, 5, 6})
    EXPECT_TRUE(dispatcher.HasSubscribers(id)) << id;

  // Changing the code has no effect by itself; the event sent next makes the replacements look at
  // the language again.
  context.m_sLanguageCode = "fr";
  dispatcher.Send(4);
  EXPECT_FLOAT_EQ(label->GetAngle(), 2.0f);
  EXPECT_FLOAT_EQ(bin0->GetAngle(), 3.0f);
  EXPECT_FLOAT_EQ(bin0->GetWorldTransform().angle, 3.0f); // the root was updated

  // A resize re-evaluates orientation but leaves the update to the screen.
  Zarn::g_Device.backBufferWidth = 1080;
  Zarn::g_Device.backBufferHeight = 1920;
  dispatcher.Send(5);
  // Property and position are compared separately: after event 5 the property already holds 0.5,
  // while the position stays 0 until event 3 brings the update.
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
  // The caller owns the clone. It is taken while the resource is loaded, and the unload that
  // follows shows that the copy stands without its source.
  std::unique_ptr<CLayout2D> copy(resource->GetLayout()->Clone());
  resource->Unload();
  ASSERT_EQ(copy->GetObjectCount(), 2);
  IObject* a = copy->FindObject("root/A");
  EXPECT_EQ(a->GetObjectID(), 1);
  // The link has to lead to the copy's own B. One still aimed at the source's object would outlast
  // the layout it belonged to.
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
  // Same description, second resource: the request marks it, QueueRequested passes it to the
  // loader, and FinishAsync has to run before the layout is fetched.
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
  // Makes sure the loop compared something other than defaults: the scale of -2 in x must have set
  // the flip.
  EXPECT_TRUE(sync->GetObject(0)->m_pFlipX->GetValue());
  // Three objects, B1, B2 and X1, at 16 + 72 + 24 = 112 bytes above the object size each; with the
  // fixed 44 that makes 380 bytes plus three times sizeof(IObject). A change to the accounting has
  // to be repeated here.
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
  // Dependencies are known from registration alone; nothing has been loaded yet, which is why the
  // memory size is still zero.
  ASSERT_EQ(resource->m_dependencies.size(), 1u);
  EXPECT_EQ(resource->m_dependencies[0], manager->FindResource("XmlFile:Needed"));
  EXPECT_EQ(resource->GetMemorySize(), 0u);

  CLayout2DRenderer empty;
  // A renderer without a layout must accept Render and do nothing.
  empty.Render();
  resource->BeginLoad();
  resource->EndLoad();
  CLayout2DRenderer renderer(resource->GetLayout());
  renderer.Render(); // no render module: the root has no renderer
}

// The content folder again, mounted over it, counting the layout
// descriptors it opens: each open is a reading and a parse of the file.
class LayoutOpenCounter : public Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8 {
public:
  using CVolumeDir_Win8::CVolumeDir_Win8;
  bool Open(const char* path, void* fileData) override
  {
    const std::string name = path;
    // The length test comes first because the subtraction would wrap around for names under four
    // characters. Counting happens before the real open, so failed attempts count too.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".2dl") == 0)
      ++opens[name];
    return CVolumeDir_Win8::Open(path, fileData);
  }
  std::map<std::string, int> opens;
};

// A layout file named by several resources, in one list and in another, is
// read once to register them all; each of them loads (and after an unload
// loads again) by reading it, and reading it anew is what brings back a
// resource it names that has gone meanwhile.
TEST_F(LayoutDocuments, ALayoutFileNamedBySeveralResourcesIsReadOnceToRegisterThem)
{
  LayoutOpenCounter counter(dir.c_str());
  counter.Mount();
  SLayoutFile file;
  file.resourcesXml = "  <Resources><Directory Path='' ExplicitDir='True'>"
                      "<XmlFile Name='XmlFile:Needed' FileName='Needed'/></Directory></Resources>\n";
  file.xmlObjects = {Object("A"), Object("B")};
  Write("Shared.2dl", Tools::MakeLayoutDescriptor(file));
  Write("Needed.xml", "<X/>");
  // The explicit-directory flag the layout's Directory leaves holds for the
  // entries after each of them, as when the file is read each time.
  Write("Two.res", "<R><Layout2D Name='Layout2D:First' FileName='Shared'/>"
                   "<Directory Path='' ExplicitDir='False'><Probe Name='Before' FileName='M'/>"
                   "<Layout2D Name='Layout2D:Second' FileName='Shared'/><Probe Name='After' FileName='A'/>"
                   "</Directory></R>");
  Write("Later.res", "<R><Layout2D Name='Layout2D:Third' FileName='Shared' Load='False'/></R>");
  manager->AddResourceList("Two.res", "G");
  manager->AddResourceList("Later.res", nullptr);
  EXPECT_EQ(counter.opens, (std::map<std::string, int>{{"Shared.2dl", 1}}));

  CResourceBase* needed = manager->FindResource("XmlFile:Needed");
  ASSERT_NE(needed, nullptr);
  // One reference for each of the three layouts, although the file was read once.
  EXPECT_EQ(needed->m_iReferenceCount, 3);
  // Before and After have the same kind and the same enclosing Directory. Between them Second
  // replays the layout's ExplicitDir='True', so After loses the Probes folder that Before still
  // gets.
  EXPECT_EQ(manager->FindResource("Before")->m_sPath, "Probes\\M.prb");
  EXPECT_EQ(manager->FindResource("After")->m_sPath, "A.prb");
  const char* const names[] = {"Layout2D:First", "Layout2D:Second", "Layout2D:Third"};
  for (const char* name : names) {
    auto* layout = static_cast<CResourceLayout2D*>(manager->FindResource(name));
    ASSERT_NE(layout, nullptr) << name;
    EXPECT_EQ(layout->m_dependencies, std::vector<CResourceBase*>{needed}) << name;
    EXPECT_EQ(layout->m_sPath, "Shared.2dl");
  }
  EXPECT_TRUE(manager->FindResource("Layout2D:Third")->m_bLoadExplicitly);

  for (int round = 0; round < 2; ++round)
    for (const char* name : names) {
      auto* layout = static_cast<CResourceLayout2D*>(manager->FindResource(name));
      layout->BeginLoad();
      layout->EndLoad();
      ASSERT_NE(layout->GetLayout(), nullptr) << name;
      EXPECT_NE(layout->GetLayout()->FindObject("root/B"), nullptr) << name;
      layout->Unload();
    }
  // One read to register plus two rounds of three loads: 1 + 6 = 7.
  EXPECT_EQ(counter.opens["Shared.2dl"], 7);

  // With the dependency gone, the remembered result can't serve a fourth layout, so registering it
  // reads the file an eighth time and creates the dependency anew.
  manager->RemoveResource(needed);
  Write("Again.res", "<R><Layout2D Name='Layout2D:Fourth' FileName='Shared'/></R>");
  manager->AddResourceList("Again.res", nullptr);
  EXPECT_EQ(counter.opens["Shared.2dl"], 8);
  ASSERT_NE(manager->FindResource("XmlFile:Needed"), nullptr);
  EXPECT_EQ(manager->FindResource("Layout2D:Fourth")->m_dependencies,
            std::vector<CResourceBase*>{manager->FindResource("XmlFile:Needed")});
  // The counter is a local, so it is unmounted before it goes out of scope.
  counter.Unmount();
}

TEST_F(LayoutDocuments, ObjectsTakeTheResidentShaderAndOutliveIt)
{
  HeadlessDevice device;
  // The shader has to be there before the layout is loaded, because the root and the objects pick
  // it up as they are made.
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
  // From here on, teardown included, nothing may reach the destroyed manager through the static
  // instance.
  CResourceManager::SetInstance(nullptr);
}

} // namespace
