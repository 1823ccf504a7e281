/*
 * Checks six kinds of data resource, first by comparing each kind's table row with the loader it
 * makes, then by loading real files from disk. The fixture gives a resource manager one loader per
 * kind, and the tests write their input with the tool writers before loading starts. The manager
 * turns a descriptor list into resources that are looked up by name and cast to their own type.
 * The pointers taken after loading are used again after unloading, since an unloaded resource is
 * emptied, not deleted.
 */
#include "Tests/Common/DataFileFixture.h"

#include "Framework/Core/Assets/ulAssetModule.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Resources/Buffer/ulResourceBuffer.h"
#include "Framework/Resources/Camera/ulResourceCamera.h"
#include "Framework/Resources/Collision/ulResourceCollision.h"
#include "Framework/Resources/Graph/ulResourceGraph.h"
#include "Framework/Resources/Mask/ulResourceMask.h"
#include "Framework/Resources/Spline/ulResourceSpline.h"
#include "Tools/CameraWriter.h"
#include "Tools/ColTreeWriter.h"
#include "Tools/GraphWriter.h"
#include "Tools/MaskWriter.h"
#include "Tools/SplineWriter.h"
#include "Tools/ZWriter.h"

#include <cstring>

namespace {

using namespace Ulmara;

// Compared with strcmp against the table, so spelling and case must match the rows; the order has
// no effect on the lookup.
const char* const kDataKinds[] = {"Buffer", "Camera", "Collision", "Spline", "Graph", "Mask"};

// Gives null for a name without a row. The table test asserts on that, while SetUp dereferences
// the result directly.
const SResourceKind* FindKind(const char* name)
{
  for (const SResourceKind& kind : CAssetModule::s_kinds)
    if (std::strcmp(kind.kindName, name) == 0)
      return &kind;
  return nullptr;
}

TEST(DataResourceKinds, TableMakesLoadersMatchingTheirRows)
{
  CAssetModule module;
  for (const char* name : kDataKinds) {
    SCOPED_TRACE(name);
    const SResourceKind* kind = FindKind(name);
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(kind->makeLoader, nullptr);
    // Owned here, so each loader is freed before the next kind is tried.
    std::unique_ptr<CResourceLoader> loader(kind->makeLoader(module));
    EXPECT_EQ(loader->m_sKindName, kind->kindName);
    EXPECT_EQ(loader->m_sFolder, kind->folder);
    EXPECT_EQ(loader->m_sExtension, kind->extension);
  }
}

// A level's descriptor list naming one resource of each kind, loaded and
// unloaded through the manager.
class DataResourcesTest : public DataFileFixture {
protected:
  void SetUp() override
  {
    DataFileFixture::SetUp();
    // Gone when SetUp returns, while the loaders stay in m_manager, so loaders of these kinds must
    // not need the module later.
    CAssetModule module;
    for (const char* name : kDataKinds)
      m_manager.AddLoader(FindKind(name)->makeLoader(module));
    // The trailing slash matters: list and resource paths are appended to this, as in
    // "Data/Level1.res".
    m_manager.SetRootPath("Data/");
  }

  void TearDown() override
  {
    m_manager.ReleaseAll();
    DataFileFixture::TearDown();
  }

  // A missing name is reported here, but a resource of another type comes back as null without a
  // message, so callers must check the pointer themselves.
  template <typename T>
  T* Find(const char* name)
  {
    CResourceBase* resource = m_manager.FindResource(name);
    EXPECT_NE(resource, nullptr) << name;
    return dynamic_cast<T*>(resource);
  }

  CResourceManager m_manager;
};

TEST_F(DataResourcesTest, DescriptorListLoadsEveryKind)
{
  // FileName leaves out the extension for every kind but Buffer, which keeps "Notes.txt" and gains
  // ".z" from Zipped. Buffer is also the one kind here without a folder of its own below Level1.
  const std::string list = "<Resources>\n"
                           "  <Directory Path=\"Level1\">\n"
                           "    <Camera Name=\"Camera:Intro\" FileName=\"Intro\"/>\n"
                           "    <Collision Name=\"Collision:Floor\" FileName=\"Floor\"/>\n"
                           "    <Spline Name=\"Spline:Walk\" FileName=\"Walk\"/>\n"
                           "    <Graph Name=\"Graph:Route\" FileName=\"Route\"/>\n"
                           "    <Mask Name=\"Mask:Door\" FileName=\"Door\"/>\n"
                           "    <Buffer Name=\"Buffer:Notes\" FileName=\"Notes.txt\" Zipped=\"True\"/>\n"
                           "  </Directory>\n"
                           "</Resources>\n";
  Write("Data/Level1.res", std::vector<uint8_t>(list.begin(), list.end()));

  Tools::SCameraRecord camera;
  camera.name = "Intro";
  camera.length = 4;
  // Two keys over a length of 4 give the time step checked below: 4 / 2 = 2.0.
  camera.keys1 = {{}, {}};
  Write("Data/Level1/Cameras/Intro.cam", Tools::MakeCameraFile({camera}));
  Tools::SColTreeFile tree;
  tree.nodes.resize(2);
  tree.nodeBytes = {1, 2};
  Write("Data/Level1/Collision/Floor.bct", Tools::MakeColTreeFile(tree));
  Write("Data/Level1/Splines/Walk.spl", Tools::MakeSplineFile({{true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}));
  Tools::SAStarGraphFile graph;
  graph.nodes.resize(2);
  graph.edges = {{0, 1, {}}};
  Write("Data/Level1/Graphs/Route.agr", Tools::MakeAStarGraphFile(graph)); // found for "Route.gra"
  Tools::SMaskFile mask;
  mask.width = 2;
  mask.height = 3;
  // One byte per cell: 2 * 3 = 6, which is also the memory size expected after loading.
  mask.bytes = {1, 2, 3, 4, 5, 6};
  Write("Data/Level1/Masks/Door.msk", Tools::MakeMaskFile(mask));
  // Packs five letters without a terminating zero. The result is later compared as a C string, so
  // the loaded buffer has to end in a zero of its own.
  Write("Data/Level1/Notes.txt.z", Tools::MakeZ("hello", 5));

  // Adding the list only makes its resources known under the group; they are loaded once the group
  // is requested and the requests are carried out.
  m_manager.AddResourceList("Level1.res", "Level1");
  m_manager.RequestGroup("Level1");
  m_manager.LoadRequested();

  auto* cameraRes = Find<CResourceCamera>("Camera:Intro");
  auto* treeRes = Find<CResourceCollision>("Collision:Floor");
  auto* splineRes = Find<CResourceSpline>("Spline:Walk");
  auto* graphRes = Find<CResourceGraph>("Graph:Route");
  auto* maskRes = Find<CResourceMask>("Mask:Door");
  auto* bufferRes = Find<CResourceBuffer>("Buffer:Notes");
  ASSERT_TRUE(cameraRes && treeRes && splineRes && graphRes && maskRes && bufferRes);

  EXPECT_EQ(cameraRes->m_sKindName, "Camera");
  // The folders are joined with backslashes although the files were written with slashes, so
  // opening a file has to accept both.
  EXPECT_EQ(cameraRes->m_sPath, "Data/Level1\\Cameras\\Intro.cam");
  ASSERT_TRUE(cameraRes->IsLoaded());
  EXPECT_EQ(cameraRes->GetData()->m_cameras[0]->timeStep, 2.0f);
  EXPECT_EQ(cameraRes->GetMemorySize(), 0u);
  ASSERT_TRUE(treeRes->IsLoaded());
  EXPECT_EQ(treeRes->GetData()->m_nodeCount, 2);
  EXPECT_EQ(treeRes->GetMemorySize(), 0u);
  ASSERT_TRUE(splineRes->IsLoaded());
  EXPECT_EQ(splineRes->GetData()->m_paths[0].pointCount, 4u);
  EXPECT_EQ(splineRes->GetMemorySize(), 0u);
  ASSERT_TRUE(graphRes->IsLoaded());
  EXPECT_EQ(graphRes->GetData()->m_edges.count, 1);
  // Two nodes of 52 bytes and one edge of 32: 104 + 32 = 136.
  EXPECT_EQ(graphRes->GetMemorySize(), 2u * (12 + 20 + 20) + (12 + 20));
  ASSERT_TRUE(maskRes->IsLoaded());
  EXPECT_EQ(maskRes->GetData()->m_height, 3);
  EXPECT_EQ(maskRes->GetMemorySize(), 6u);
  ASSERT_TRUE(bufferRes->IsLoaded());
  EXPECT_STREQ(reinterpret_cast<const char*>(bufferRes->GetBytes()), "hello");

  // Releasing the group only gives up its hold; the data goes when unused resources are unloaded.
  m_manager.ReleaseGroup("Level1");
  m_manager.UnloadUnused();
  for (CResourceBase* resource : {static_cast<CResourceBase*>(cameraRes), static_cast<CResourceBase*>(treeRes),
                                  static_cast<CResourceBase*>(splineRes), static_cast<CResourceBase*>(graphRes),
                                  static_cast<CResourceBase*>(maskRes), static_cast<CResourceBase*>(bufferRes)}) {
    EXPECT_FALSE(resource->IsLoaded()) << resource->m_sKindName;
    EXPECT_EQ(resource->GetMemorySize(), 0u);
  }
}

TEST_F(DataResourcesTest, ExplicitDirectoryLeavesOutTheKindFolder)
{
  // The final true marks the directory as explicit, so "Splines" is not inserted as it was for
  // "Spline:Walk". No descriptor element is needed for this.
  std::unique_ptr<CResourceBase> spline(
      m_manager.GetLoader("Spline")->CreateFromXml("Spline:Flat", "Paths/Flat", nullptr, true));
  EXPECT_EQ(spline->m_sPath, "Data/Paths/Flat.spl");
  // Written after the resource was made: creating it composes the path, and the file is first
  // needed at BeginLoad.
  Write("Data/Paths/Flat.spl", Tools::MakeSplineFile({{false, {{0, 0, 0}}}}));
  spline->BeginLoad();
  spline->EndLoad();
  EXPECT_TRUE(spline->IsLoaded());
}

} // namespace
