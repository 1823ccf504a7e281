/*
 * Checks layout objects that stand for a graph or a mask: the bounds a graph object derives from
 * its nodes, how both kinds follow a change of asset, and that neither disturbs the drawing of its
 * siblings. Graph and mask files are produced by the tool writers, registered through resource
 * lists, and named by layout objects or set on them directly. Update is the step that binds an
 * object to its resource, so the checks on bounds and resources come after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Framework/Core/Render/ulRenderModule.h"
#include "Framework/Layout/ulContainerObject.h"
#include "Framework/Layout/ulGraphObject.h"
#include "Framework/Layout/ulLayout2D.h"
#include "Framework/Layout/ulMaskObject.h"
#include "Framework/Layout/ulUserObject.h"
#include "Framework/Resources/Graph/ulResourceGraph.h"
#include "Framework/Resources/Mask/ulResourceMask.h"
#include "Tests/Framework/LayoutFileSupport.h"
#include "Tools/GraphWriter.h"
#include "Tools/MaskWriter.h"

namespace {

using namespace Ulmara;
using namespace Ulmara::Layout;

// A node's data: its place as two floats, then a byte of something else.
std::vector<uint8_t> Place(float x, float y)
{
  // Nine bytes, one more than the two floats need. The last keeps the value 7, so the bounds have
  // to come from the first eight bytes alone, whatever follows them.
  std::vector<uint8_t> data(9, 7);
  std::memcpy(data.data(), &x, 4);
  std::memcpy(data.data() + 4, &y, 4);
  return data;
}

// Extends the layout file fixture with loaders for graphs and masks, so a layout's asset names can
// lead to real resources.
class LayoutGraphMask : public LayoutFileTest {
protected:
  void SetUp() override
  {
    // The base comes first: it prepares the manager that the next lines add loaders to.
    LayoutFileTest::SetUp();
    manager->AddLoader(new CResourceGraph::CLoader());
    manager->AddLoader(new CResourceMask::CLoader());
  }

  // Registers and loads "Graph:<name>" with nodes of that data size.
  CResourceGraph* LoadGraph(const std::string& name, std::vector<std::vector<uint8_t>> nodes, int dataSize = 9)
  {
    Tools::SGraphFile file;
    file.nodeDataSize = dataSize;
    file.nodes = std::move(nodes);
    const std::vector<uint8_t> bytes = Tools::MakeGraphFile(file);
    Write(name + ".gra", std::string(bytes.begin(), bytes.end()));
    // The suffix keeps this list apart from the one Register writes as name.res, so a graph and a
    // layout may share a name.
    Write(name + "-graph.res", "<R><Graph Name='Graph:" + name + "' FileName='" + name + "'/></R>");
    manager->AddResourceList((name + "-graph.res").c_str(), nullptr);
    auto* graph = static_cast<CResourceGraph*>(manager->FindResource(("Graph:" + name).c_str()));
    graph->BeginLoad();
    graph->EndLoad();
    return graph;
  }
};

TEST_F(LayoutGraphMask, GraphBoundsEncloseThePlacedNodes)
{
  // A margin of 0.02 surrounds the nodes on each side. One node gives a box of 0.04 centred on it;
  // nodes at x = 1 and x = -1 give 2 + 0.04 = 2.04, centred at 0. Turned multiplies everything by
  // 0.5625: 0.04 becomes 0.0225 and y = 2 becomes 1.125.
  const struct {
    const char* name;
    std::vector<std::vector<uint8_t>> nodes;
    int dataSize;
    int screenWidth, screenHeight;
    IObject::SBounds expected;
  } cases[] = {
      {"One", {Place(1, 2)}, 9, 1920, 1080, {0.04f, 0.04f, 1.0f, 2.0f}},
      {"Two", {Place(1, 2), Place(-1, 0)}, 9, 1920, 1080, {2.04f, 2.04f, 0.0f, 1.0f}},
      // Portrait with "SameSizeOnRot": the unit scale is the aspect 0.5625.
      {"Turned", {Place(1, 2)}, 9, 1080, 1920, {0.0225f, 0.0225f, 0.5625f, 1.125f}},
      // Data too short for a place, or none: the empty box is left as it is.
      {"Short", {Place(1, 2)}, 4, 1920, 1080, {-2.0f, -2.0f, 0.0f, 0.0f}},
      {"Bare", {{}, {}}, 0, 1920, 1080, {-2.0f, -2.0f, 0.0f, 0.0f}},
      {"Empty", {}, 9, 1920, 1080, {-2.0f, -2.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    // Assigned in place: the layout loader holds the address of this member, so the next load sees
    // the new screen size.
    context = MakeContext(c.screenWidth, c.screenHeight);
    // The graph is loaded before the layout that names it, so its nodes are available when the
    // object computes its bounds.
    LoadGraph(c.name, c.nodes, c.dataSize);
    Tools::SLayoutFile file;
    file.binaryFile = std::string(c.name) + ".bil";
    file.binaryObjects = {KindObject("Graph", OBJECT_GRAPH, "Path", Tools::AssetRecord(std::string("Graph:") + c.name))};
    CLayout2D* layout = Load(std::string("L") + c.name, file);
    auto* graph = dynamic_cast<CGraphObject*>(layout->FindObject("root/Path"));
    ASSERT_NE(graph, nullptr) << c.name;
    ASSERT_NE(graph->GetGraph(), nullptr) << c.name;
    graph->Update(); // the first Update bound the resource after its bounds
    const IObject::SBounds& b = graph->GetBounds();
    EXPECT_NEAR(b.width, c.expected.width, 1e-5f) << c.name;
    EXPECT_NEAR(b.height, c.expected.height, 1e-5f) << c.name;
    EXPECT_NEAR(b.centerX, c.expected.centerX, 1e-5f) << c.name;
    EXPECT_NEAR(b.centerY, c.expected.centerY, 1e-5f) << c.name;
  }
}

TEST_F(LayoutGraphMask, AGraphWithoutResourceHasTheBaseBounds)
{
  CGraphObject graph(&context);
  // With no graph to measure, the bounds fall back to the size property.
  graph.m_pSizeProperty->SetValue({0.5f, 0.25f});
  graph.Update();
  EXPECT_EQ(graph.GetGraph(), nullptr);
  EXPECT_FLOAT_EQ(graph.GetBounds().width, 0.5f);
  EXPECT_FLOAT_EQ(graph.GetBounds().height, 0.25f);
  EXPECT_FALSE(graph.ResourcesAvailable());
}

TEST_F(LayoutGraphMask, ANewAssetMovesTheListener)
{
  CResourceGraph* first = LoadGraph("First", {Place(0, 0)});
  CResourceGraph* second = LoadGraph("Second", {Place(1, 1)});
  {
    // The inner scope destroys the objects, the clone included, before the resources are unloaded
    // at the end.
    auto graph = std::make_unique<CGraphObject>(&context);
    auto mask = std::make_unique<CMaskObject>(&context);
    // Both kinds go through the base class. The mask is given a graph as well, which is enough
    // here, since only the binding is examined and no mask data is read.
    for (CAssetObject* object : {static_cast<CAssetObject*>(graph.get()), static_cast<CAssetObject*>(mask.get())}) {
      object->m_pAsset->SetValue(first);
      object->Update();
      EXPECT_EQ(object->GetResource(), first);
      EXPECT_TRUE(object->ResourcesAvailable());
      // The second asset is set while the object is still bound to the first, so Update has to
      // leave one resource and join the other.
      object->m_pAsset->SetValue(second);
      object->Update();
      EXPECT_EQ(object->GetResource(), second);
    }
    // A copy listens to the same resource on its own.
    std::unique_ptr<IObject> copy(graph->Clone());
    EXPECT_EQ(static_cast<CGraphObject*>(copy.get())->GetResource(), second);
  }
  // Nobody is left listening: the notifications reach no deleted object.
  first->Unload();
  second->Unload();
}

// Notes what a game hook draws.
struct DrawLog : CUserObject::Delegate {
  void Render() override { ++draws; }
  int draws = 0;
};

TEST_F(LayoutGraphMask, GraphAndMaskDrawNothingBetweenDrawingSiblings)
{
  // Has to exist before the layout is loaded, since objects take their renderers when they are
  // made. It stays until the end of the test because drawing needs it too.
  RenderModuleScope render;
  Tools::SMaskFile maskFile;
  // Two by two, matching the four bytes given below.
  maskFile.width = maskFile.height = 2;
  maskFile.bytes = {1, 2, 3, 4};
  const std::vector<uint8_t> maskBytes = Tools::MakeMaskFile(maskFile);
  Write("Door.msk", std::string(maskBytes.begin(), maskBytes.end()));
  Write("mask.res", "<R><Mask Name='Mask:Door' FileName='Door'/></R>");
  manager->AddResourceList("mask.res", nullptr);
  LoadGraph("Route", {Place(0, 0)});

  Tools::SLayoutFile file;
  Tools::SLayoutObject before = Object("Before"), after = Object("After");
  // User objects call a delegate when drawn, which makes the siblings on both sides of the graph
  // and mask observable.
  before.type = after.type = "UserObject";
  file.xmlObjects = {before, KindObject("Graph", OBJECT_GRAPH, "Path", Tools::AssetRecord("Graph:Route")),
                     KindObject("Mask", OBJECT_MASK, "Door", Tools::AssetRecord("Mask:Door")), after};
  CLayout2D* layout = Load("Drawn", file);
  ASSERT_EQ(layout->GetObjectCount(), 4);
  auto* mask = dynamic_cast<CMaskObject*>(layout->FindObject("root/Door"));
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->GetResource(), manager->FindResource("Mask:Door"));
  EXPECT_NE(layout->FindObject("root/Path")->GetRenderer(), nullptr);
  EXPECT_NE(mask->GetRenderer(), nullptr);

  DrawLog log;
  // Both siblings share one log, so the expected total is one draw from each. A count of 1 would
  // mean that drawing did not get past the graph or the mask to After.
  for (const char* name : {"root/Before", "root/After"})
    static_cast<CUserObject*>(layout->FindObject(name))->m_pDelegate = &log;
  CLayout2DRenderer renderer(layout);
  renderer.Render();
  EXPECT_EQ(log.draws, 2);
}

} // namespace
