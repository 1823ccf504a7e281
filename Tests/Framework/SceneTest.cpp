#include "Framework/Core/Render/ulRenderNode.h"
#include "Framework/Core/Render/ulSceneManager.h"
#include "Framework/Core/Render/ulSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ulmara;

namespace {

// Writes its name into a shared log when drawn.
class LoggingNode : public ISceneNode {
public:
  // Keeps a reference to the caller's vector, so several nodes write into one sequence and the
  // vector must outlive them.
  LoggingNode(const char* name, std::vector<std::string>& log) : ISceneNode(name), m_log(log) {}
  // The prefix sets an update apart from a draw, so an unexpected Update call would break the
  // exact log comparisons.
  void Update() override { m_log.push_back("update " + m_sName); }
  void Render() override { m_log.push_back(m_sName); }

private:
  std::vector<std::string>& m_log;
};

class LoggingRenderer : public IRenderer {
public:
  LoggingRenderer(const char* name, std::vector<std::string>& log) : m_name(name), m_log(log) {}
  void Render() override { m_log.push_back(m_name); }

private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

std::vector<std::string> LayerNames(const CSceneManager& scene)
{
  std::vector<std::string> names;
  for (const CSceneManager::SLayer* layer : scene.GetLayers())
    names.push_back(layer->name);
  return names;
}

} // namespace

// Starts from 7 (binary 111). Hide clears the two low bits and leaves 4, and Show sets them again.
// Starting from 0, Show gives 3 and not 7, so bit 2 is left as it was.
TEST(SceneNode, HideAndShowSwitchTheTwoVisibilityBits)
{
  std::vector<std::string> log;
  LoggingNode node("n", log);
  EXPECT_EQ(node.m_uFlags, 7u);
  node.Hide();
  EXPECT_EQ(node.m_uFlags, 4u);
  node.Show();
  EXPECT_EQ(node.m_uFlags, 7u);
  node.m_uFlags = 0;
  node.Show();
  EXPECT_EQ(node.m_uFlags, 3u);
}

TEST(SceneNode, QuickNodeDrawsThroughItsDelegateOnly)
{
  struct Counter : CQuickNode::Delegate {
    void Draw() override { ++draws; }
    int draws = 0;
  } counter;
  CQuickNode without("q", nullptr);
  without.Render(); // nothing to call, nothing fails
  CQuickNode with("q", &counter);
  // Update must leave the counter alone: the count of 1 below comes from Render.
  with.Update();
  with.Render();
  EXPECT_EQ(counter.draws, 1);
}

TEST(SceneNode, RenderNodeDrawsItsRenderersInPushOrder)
{
  std::vector<std::string> log;
  CRenderNode node;
  node.Render();
  EXPECT_TRUE(log.empty());
  LoggingRenderer a("a", log), b("b", log), c("c", log);
  // The pushed order b, a, c differs from both the declaration order and the alphabet, so a sorted
  // list would be noticed. The node gets addresses of stack objects and must not delete them.
  node.m_renderers = {&b, &a, &c};
  node.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));
}

TEST(SceneManager, StartsWithTheThreeDefaultLayersAndInsertsAfterAnAnchor)
{
  CSceneManager scene;
  EXPECT_EQ(LayerNames(scene), (std::vector<std::string>{"Default", "SystemInfo", "DebugInfo"}));
  scene.InsertLayerAfter("A", "Default");
  // A second insert after the same anchor lands directly behind it: Default, A becomes Default, B,
  // A.
  scene.InsertLayerAfter("B", "Default");
  EXPECT_EQ(LayerNames(scene), (std::vector<std::string>{"Default", "B", "A", "SystemInfo", "DebugInfo"}));
  EXPECT_EQ(scene.FindLayer("default"), nullptr);
  ASSERT_NE(scene.FindLayer("A"), nullptr);
  EXPECT_TRUE(scene.FindLayer("A")->visible);

  scene.InsertLayerAfter("Late", "Missing"); // appended
  EXPECT_EQ(LayerNames(scene).back(), "Late");

  scene.ResetLayers();
  EXPECT_EQ(LayerNames(scene), (std::vector<std::string>{"Default", "SystemInfo", "DebugInfo"}));
}

TEST(SceneManager, AddNodeAnswersCountMinusOneAndRemoveNodeTheStoredIndex)
{
  std::vector<std::string> log;
  LoggingNode n0("0", log), n1("1", log), n2("2", log), n3("3", log), stranger("x", log);
  CSceneManager scene;
  EXPECT_EQ(scene.AddNode("Default", &n0, 1), 0);
  EXPECT_EQ(scene.AddNode("Default", &n1, 0), 1);
  EXPECT_EQ(scene.AddNode("Default", &n2, 1), 2);
  EXPECT_EQ(scene.RemoveNode(&n0), 0);
  // One removal left two entries, so the count after this add is 3 and the answer is 2, the same
  // number n2 received. The answer is therefore no unique handle for a node.
  EXPECT_EQ(scene.AddNode("Default", &n3, 1), 2);
  EXPECT_EQ(scene.RemoveNode(&n2), 2); // stored index, although now at position 1
  EXPECT_EQ(scene.RemoveNode(&stranger), -1);
  EXPECT_EQ(scene.FindLayer("Default")->entries.size(), 2u);
  EXPECT_EQ(scene.AddNode("Nowhere", &n0, 1), -1);

  scene.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
}

TEST(SceneManager, DrawsVisibleNodesOfVisibleLayersInLayerOrderWithoutUpdating)
{
  std::vector<std::string> log;
  // The nodes are added to the layers in another order than they are drawn, so the expected log
  // can only come from the layer order.
  LoggingNode info("info", log), debug("debug", log), game("game", log), hud("hud", log), hidden("hidden", log),
      inHiddenLayer("inHiddenLayer", log), bit1Clear("bit1Clear", log);
  CSceneManager scene;
  scene.InsertLayerAfter("Game", "Default");
  scene.InsertLayerAfter("Hud", "Game");
  scene.InsertLayerAfter("Off", "Hud");
  scene.AddNode("DebugInfo", &debug, 1);
  scene.AddNode("SystemInfo", &info, 1);
  scene.AddNode("Hud", &hud, 1);
  scene.AddNode("Game", &game, 1);
  scene.AddNode("Game", &hidden, 1);
  scene.AddNode("Game", &bit1Clear, 1);
  scene.AddNode("Off", &inHiddenLayer, 1);
  hidden.Hide();
  // 5 is binary 101, so a set bit 0 alone does not get a node drawn.
  bit1Clear.m_uFlags = 5; // bit 1 clear, bit 0 set
  scene.FindLayer("Off")->visible = false;

  scene.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"game", "hud", "info", "debug"}));

  // A reset drops the entries, not the nodes.
  log.clear();
  scene.ResetLayers();
  scene.Render();
  EXPECT_TRUE(log.empty());
  // The same node object can be added again after the reset and is drawn once.
  scene.AddNode("Default", &game, 0);
  scene.Render();
  EXPECT_EQ(log, (std::vector<std::string>{"game"}));
}

// An inverse aspect of 0.5 scales x in the projection and leaves y at 1. The sampled view and
// world cells stay at their identity values.
TEST(SceneManager, ProjectionHoldsTheInverseAspect)
{
  CSceneManager scene;
  scene.SetInverseAspect(0.5f);
  EXPECT_FLOAT_EQ(scene.m_projection.m[0][0], 0.5f);
  EXPECT_FLOAT_EQ(scene.m_projection.m[1][1], 1.0f);
  EXPECT_FLOAT_EQ(scene.m_view.m[0][0], 1.0f);
  EXPECT_FLOAT_EQ(scene.m_world.m[3][3], 1.0f);
}
