/*
 * Pins down what a resource does by itself, without a manager: how its loader composes the path,
 * how request counts and a context value travel through its dependencies, and what its listeners
 * hear while it loads and unloads. The dependency walks run on a small tree of probes that is
 * built anew in each test using it. Loading takes two steps, and a resource counts as loaded only
 * after EndLoad.
 */
#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"

namespace {

using Ulmara::CString;

struct PathCase {
  bool explicitDir;
  const char* folder;
  const char* expected;
};

class PathComposition : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathComposition, JoinsRootDirectoryFolderNameAndExtensionAsTheyAre)
{
  ProbeLoader loader("Texture", GetParam().folder, ".mpt");
  loader.m_sRootPath = "Data/";
  loader.m_sDirectory = "GUI/";
  ProbeResource::Params params;
  // explicitDir leaves out the loader's folder. The parts are simply joined, with no separator
  // added or changed: "Data/" + "GUI/" + "Textures\" + "Icons/Star" + ".mpt" keeps its mixed
  // slashes.
  params.explicitDir = GetParam().explicitDir;
  std::unique_ptr<Ulmara::CResourceBase> resource(loader.Create("Texture:GUI.Icons.Star", "Icons/Star", params));
  EXPECT_EQ(resource->m_sPath, GetParam().expected);
  EXPECT_EQ(resource->m_sKindName, "Texture");
}

INSTANTIATE_TEST_SUITE_P(Cases, PathComposition,
                         ::testing::Values(PathCase{true, "Textures\\", "Data/GUI/Icons/Star.mpt"},
                                           PathCase{false, "Textures\\", "Data/GUI/Textures\\Icons/Star.mpt"},
                                           PathCase{false, "", "Data/GUI/Icons/Star.mpt"}));

TEST(ResourceBase, StartsUnnamedUnrequestedWithOneReference)
{
  ProbeResource resource("a", nullptr, false);
  EXPECT_EQ(resource.m_sKindName, "Unknown");
  EXPECT_EQ(resource.m_szName, nullptr);
  EXPECT_EQ(resource.m_iRequestCount, 0);
  EXPECT_EQ(resource.m_iReferenceCount, 1);
  EXPECT_FALSE(resource.m_bLoadExplicitly);
  EXPECT_EQ(resource.GetMemorySize(), 0u);
}

// owner -> {plain, explicit, nested -> {inner}}
struct Tree {
  ProbeResource owner{"owner", nullptr, true};
  ProbeResource plain{"plain", nullptr, false};
  ProbeResource explicitOne{"explicit", nullptr, false};
  ProbeResource nested{"nested", nullptr, true};
  ProbeResource inner{"inner", nullptr, false};
  Tree()
  {
    explicitOne.m_bLoadExplicitly = true;
    // The dependency lists point at members of this same object, so a Tree has to stay where it
    // was built.
    owner.m_dependencies = {&plain, &explicitOne, &nested};
    nested.m_dependencies = {&inner};
  }
  std::vector<int> Counts() const
  {
    return {owner.m_iRequestCount, plain.m_iRequestCount, explicitOne.m_iRequestCount, nested.m_iRequestCount,
            inner.m_iRequestCount};
  }
};

TEST(ResourceBase, RequestDependenciesSkipsExplicitOnesUnlessForcedAndRecurses)
{
  Tree tree;
  tree.owner.RequestDependencies(false);
  EXPECT_EQ(tree.Counts(), (std::vector<int>{0, 1, 0, 1, 1}));
  tree.owner.RequestDependencies(true);
  EXPECT_EQ(tree.Counts(), (std::vector<int>{0, 2, 1, 2, 2}));
  // The releases have to mirror the requests. The forced one brings the counts back to {0, 1, 0,
  // 1, 1}, the unforced one takes off the rest. Two unforced ones would leave explicitOne at 1.
  tree.owner.ReleaseDependencies(nullptr, true);
  tree.owner.ReleaseDependencies(nullptr, false);
  EXPECT_EQ(tree.Counts(), (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(ResourceBase, ReleasingADependencyToZeroOrBelowTakesItOffTheQueue)
{
  Tree tree;
  Ulmara::CAsyncLoader loader; // not started: the queue stays as it is
  // Starting from 2, one release leaves plain still wanted, so it has to keep its place in the
  // queue.
  tree.plain.m_iRequestCount = 2;
  tree.inner.m_iRequestCount = 0;
  for (ProbeResource* r : {&tree.plain, &tree.nested, &tree.inner})
    loader.Enqueue(r);
  tree.owner.ReleaseDependencies(&loader, false);
  EXPECT_TRUE(loader.IsQueued(&tree.plain)); // still at 1
  EXPECT_FALSE(loader.IsQueued(&tree.nested)); // at 0
  EXPECT_FALSE(loader.IsQueued(&tree.inner)); // below 0
  EXPECT_EQ(tree.inner.m_iRequestCount, -1);
}

TEST(ResourceBase, ContextReachesEveryDependencyButNotTheOwner)
{
  Tree tree;
  // Unlike a request, this walk takes no notice of the load flag: explicitOne gets the value too.
  tree.owner.SetContextRecursive(42);
  EXPECT_EQ(tree.owner.m_context, 0u);
  for (ProbeResource* r : {&tree.plain, &tree.explicitOne, &tree.nested, &tree.inner})
    EXPECT_EQ(r->m_context, 42u);
}

TEST(ResourceBase, LoadAndUnloadNotifyListenersInOrderOnce)
{
  ListenerLog log, other;
  ProbeResource resource("p", nullptr, false);
  resource.AddListener(&log);
  resource.AddListener(&other);
  // Removed before the load begins, so its log must stay empty.
  resource.RemoveListener(&other);
  resource.BeginLoad();
  EXPECT_FALSE(resource.IsLoaded());
  resource.EndLoad();
  EXPECT_TRUE(resource.IsLoaded());
  resource.Unload();
  EXPECT_FALSE(resource.IsLoaded());
  EXPECT_EQ(log.What(), (std::vector<std::string>{"LoadBegin p", "LoadEnd p", "UnloadBegin p", "UnloadEnd p"}));
  EXPECT_TRUE(other.What().empty());
}

TEST(ResourceBase, DestroyingALoadedResourceTellsItsListeners)
{
  // Declared outside the inner block because the resource's destructor still calls its listeners;
  // the log has to outlive it.
  ListenerLog log;
  {
    ProbeResource resource("p", nullptr, false);
    resource.BeginLoad();
    resource.EndLoad();
    // Added after the load, so the log holds nothing but the unload that destruction brings about.
    resource.AddListener(&log);
  }
  EXPECT_EQ(log.What(), (std::vector<std::string>{"UnloadBegin p", "UnloadEnd p"}));
}

} // namespace
