/*
 * Takes the manager through the life of its resources. Adding a list registers them and may attach
 * them to a group, requests raise their counts, LoadRequested or the loader thread loads what is
 * wanted, and after the releases UnloadUnused drops what nobody wants any more. A group is
 * requested at most once at a time, while requests for a single resource add up. The latter go
 * through the process-wide manager, which a test has to set before and clear afterwards.
 */
#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Tests/Common/FatalCatcher.h"

namespace {

using Ulmara::CResourceBase;

class ResourceManager : public ResourceTest {
protected:
  void SetUp() override
  {
    ResourceTest::SetUp();
    // Only written here, not added, so each test chooses the group itself or changes the file
    // first. Probe:Later is marked as explicit and stays out of group requests.
    Write("Level.res", "<R>"
                       "<Probe Name='Probe:A' FileName='A'/>"
                       "<Probe Name='Probe:B' FileName='B'/>"
                       "<Probe Name='Probe:Later' FileName='Later' Load='False'/>"
                       "</R>");
  }
  std::vector<int> Counts(std::initializer_list<const char*> names)
  {
    std::vector<int> counts;
    for (const char* name : names)
      counts.push_back(Probe(name)->m_iRequestCount);
    return counts;
  }
  std::vector<CResourceBase*> Members(const char* group)
  {
    const auto* g = manager->FindGroup(group);
    // Returns a copy, so a test can keep the members of one moment and compare them later. An
    // unknown group looks the same as an empty one.
    return g ? g->resources : std::vector<CResourceBase*>{};
  }
};

TEST_F(ResourceManager, NamesAreComparedWholeAndCaseInsensitively)
{
  manager->AddResourceList("Level.res", "Level");
  EXPECT_TRUE(manager->HasResource("probe:a"));
  EXPECT_EQ(manager->FindResource("PROBE:A"), Probe("Probe:A"));
  // The name keeps the spelling of the entry that registered it, whatever case it is looked up in.
  EXPECT_STREQ(Probe("probe:a")->m_szName, "Probe:A");
  EXPECT_FALSE(manager->HasResource("Probe:"));
  EXPECT_FALSE(manager->HasResource("Probe:A "));
  EXPECT_EQ(manager->FindResource("Probe:Missing"), nullptr);
  EXPECT_TRUE(manager->HasLoader("xmlfile"));
  EXPECT_EQ(manager->GetLoader("Nothing"), nullptr);
}

TEST_F(ResourceManager, AGroupsSecondRequestIsIgnoredSoOneReleaseUnloadsIt)
{
  manager->AddResourceList("Level.res", "Level");
  manager->RequestGroup("Level");
  manager->RequestGroup("LEVEL");
  manager->LoadRequested();
  EXPECT_TRUE(Probe("Probe:A")->IsLoaded());
  EXPECT_TRUE(Probe("Probe:B")->IsLoaded());
  EXPECT_FALSE(Probe("Probe:Later")->IsLoaded());
  // The second request, though spelled differently, found the group already requested. Had it
  // counted, A and B would stand at 2 and the one release below would leave them loaded.
  EXPECT_EQ(Counts({"Probe:A", "Probe:B", "Probe:Later"}), (std::vector<int>{1, 1, 0}));
  manager->ReleaseGroup("level");
  EXPECT_FALSE(manager->IsGroupRequested("Level"));
  manager->ReleaseGroup("Level"); // not requested: ignored
  EXPECT_EQ(Counts({"Probe:A", "Probe:B", "Probe:Later"}), (std::vector<int>{0, 0, 0}));
  manager->UnloadUnused();
  EXPECT_FALSE(Probe("Probe:A")->IsLoaded());
  EXPECT_FALSE(Probe("Probe:B")->IsLoaded());
}

TEST_F(ResourceManager, AListRequestedTwiceAndReleasedOnceKeepsItsMembersLoaded)
{
  Write("Outer.res", "<R><ResourceList Name='List:Level' FileName='Level'/></R>");
  manager->AddResourceList("Outer.res", nullptr);
  // RequestResource and ReleaseResource work on the process-wide manager, not on the object they
  // are called through. Without this line they would do nothing.
  Ulmara::CResourceManager::SetInstance(manager.get());
  manager->RequestResource("List:Level", true);
  manager->RequestResource("list:level", true);
  manager->LoadRequested();
  EXPECT_TRUE(manager->FindResource("List:Level")->IsLoaded());
  // Unlike group requests, these add up. Each one passes on to the list's members, so A and B
  // stand at 2, while the explicit Later is left out.
  EXPECT_EQ(Counts({"Probe:A", "Probe:B", "Probe:Later"}), (std::vector<int>{2, 2, 0}));

  manager->ReleaseResource("List:Level", true);
  manager->UnloadUnused();
  // One of the two requests is still open, so the members stay at 1 and UnloadUnused must not
  // touch them.
  EXPECT_EQ(Counts({"Probe:A", "Probe:B", "Probe:Later"}), (std::vector<int>{1, 1, 0}));
  EXPECT_TRUE(Probe("Probe:A")->IsLoaded());
  EXPECT_TRUE(Probe("Probe:B")->IsLoaded());

  manager->ReleaseResource("List:Level", true);
  manager->UnloadUnused();
  EXPECT_FALSE(Probe("Probe:A")->IsLoaded());
  EXPECT_FALSE(Probe("Probe:B")->IsLoaded());
  EXPECT_FALSE(manager->FindResource("List:Level")->IsLoaded());
  // The pointer must not outlast this test, whose manager ends with it.
  Ulmara::CResourceManager::SetInstance(nullptr);
  manager->RequestResource("Probe:A", false); // no process-wide manager: nothing
  EXPECT_EQ(Probe("Probe:A")->m_iRequestCount, 0);
}

TEST_F(ResourceManager, AnExplicitMemberLoadsOnlyWhenRequestedByItself)
{
  manager->AddResourceList("Level.res", "Level");
  manager->RequestGroup("Level");
  manager->LoadRequested();
  EXPECT_FALSE(Probe("Probe:Later")->IsLoaded());
  EXPECT_EQ(Probe("Probe:Later")->loads.load(), 0);
  Ulmara::CResourceManager::SetInstance(manager.get());
  // A direct request counts even for an explicit resource; the load flag only keeps it out of
  // requests made through a group or an owner.
  manager->RequestResource("probe:later", true);
  Ulmara::CResourceManager::SetInstance(nullptr);
  manager->LoadRequested();
  EXPECT_TRUE(Probe("Probe:Later")->IsLoaded());
}

TEST_F(ResourceManager, SystemGroupHasOneNameInAnyCase)
{
  manager->CreateSystemGroup();
  manager->AddResourceList("Level.res", "SYSTEM");
  // All three entries are members, Probe:Later included: the load flag decides about requests, not
  // about membership.
  EXPECT_EQ(Members("system").size(), 3u);
  manager->RequestGroup("System");
  EXPECT_TRUE(manager->IsGroupRequested("sYsTeM"));
  EXPECT_FALSE(manager->IsGroupRequested("Systems"));
  EXPECT_FALSE(manager->IsGroupRequested("NoSuchGroup"));
}

TEST_F(ResourceManager, AListIsReadOnceAndAttachedOncePerGroup)
{
  manager->AddResourceList("Level.res", "First");
  const auto first = Members("First");
  ASSERT_EQ(first.size(), 3u);
  // The file changes on disk; a list already read is not read again.
  Write("Level.res", "<R><Probe Name='Probe:C' FileName='C'/></R>");
  // The list is recognised in another case as well. Adding it to the same group changes nothing,
  // while the second group below gets the very same resource objects.
  manager->AddResourceList("LEVEL.RES", "First");
  EXPECT_EQ(Members("First"), first);
  manager->AddResourceList("Level.res", "Second");
  EXPECT_EQ(Members("Second"), first);
  EXPECT_FALSE(manager->HasResource("Probe:C"));
}

TEST_F(ResourceManager, AListWithoutGroupRegistersOnly)
{
  manager->AddResourceList("Level.res", nullptr);
  EXPECT_TRUE(manager->HasResource("Probe:A"));
  EXPECT_EQ(manager->FindGroup("Level"), nullptr);
}

TEST_F(ResourceManager, GroupsHoldDependenciesBeforeTheirOwners)
{
  Write("Inner.res", "<R><Probe Name='Probe:Dep' FileName='Dep'/></R>");
  Write("Outer.res", "<R><ResourceList Name='List:Inner' FileName='Inner'/><Probe Name='Probe:A' FileName='A'/></R>");
  manager->AddResourceList("Outer.res", "G");
  const auto members = Members("G");
  ASSERT_EQ(members.size(), 3u);
  // Outer.res names List:Inner first, yet Probe:Dep from inside it comes before it in the group.
  EXPECT_EQ(members[0], manager->FindResource("Probe:Dep"));
  EXPECT_EQ(members[1], manager->FindResource("List:Inner"));
  EXPECT_EQ(members[2], manager->FindResource("Probe:A"));

  // The dependency is counted for its own entry and again through its owner.
  manager->RequestGroup("G");
  EXPECT_EQ(Probe("Probe:Dep")->m_iRequestCount, 2);
  manager->ReleaseGroup("G");
  EXPECT_EQ(Probe("Probe:Dep")->m_iRequestCount, 0);
}

TEST_F(ResourceManager, RemovingAListDestroysOnlyResourcesNoOtherListNames)
{
  Write("Other.res", "<R><Probe Name='Probe:A' FileName='A'/></R>");
  manager->AddResourceList("Level.res", "Level");
  manager->AddResourceList("Other.res", "Other");
  EXPECT_EQ(Probe("Probe:A")->m_iReferenceCount, 2);
  // Takes one reference from each entry of the list. A goes from 2 to 1 and stays; B had only this
  // one and is destroyed. It has to leave the group as well, or the group would keep a pointer to
  // it.
  manager->RemoveResourceList("Level.res");
  ASSERT_TRUE(manager->HasResource("Probe:A"));
  EXPECT_EQ(Probe("Probe:A")->m_iReferenceCount, 1);
  EXPECT_FALSE(manager->HasResource("Probe:B"));
  EXPECT_EQ(Members("Level").size(), 1u); // only the shared one stays listed
  // A removed list is read again when added again.
  manager->AddResourceList("Level.res", "Level");
  EXPECT_TRUE(manager->HasResource("Probe:B"));
}

TEST_F(ResourceManager, LoadRequestedSkipsWhatTheLoaderHolds)
{
  manager->AddResourceList("Level.res", "Level");
  manager->RequestGroup("Level");
  Gate gate;
  // Set before queueing, so that the loader thread is held inside the load of A until the gate
  // opens.
  Probe("Probe:A")->gate = &gate;
  manager->QueueRequested();
  // Wait until the thread has taken A; B waits in the queue behind it.
  while (!Probe("Probe:A")->loading.load())
    std::this_thread::yield();
  // Both are requested and not yet loaded, but A is in the thread's hands and B is in its queue.
  // Loading either here would load it twice.
  manager->LoadRequested();
  EXPECT_EQ(Probe("Probe:B")->loads.load(), 0);
  // Has to come before FinishAsync, since A cannot complete while the gate is closed.
  gate.Open();
  FinishAsync();
  EXPECT_TRUE(Probe("Probe:A")->IsLoaded());
  EXPECT_TRUE(Probe("Probe:B")->IsLoaded());
  EXPECT_EQ(Probe("Probe:A")->loads.load(), 1);
  EXPECT_EQ(Probe("Probe:B")->loads.load(), 1);
}

TEST_F(ResourceManager, UnloadUnusedLeavesWantedAndUnloadedResourcesAlone)
{
  manager->AddResourceList("Level.res", "Level");
  ListenerLog log;
  for (const char* name : {"Probe:A", "Probe:B", "Probe:Later"})
    Probe(name)->AddListener(&log);
  manager->RequestGroup("Level");
  manager->LoadRequested();
  // Set directly, so that B alone is loaded but unwanted. A keeps its count of 1, and Later was
  // never loaded and must not be told of an unload.
  Probe("Probe:B")->m_iRequestCount = 0;
  manager->UnloadUnused();
  EXPECT_EQ(log.What(), (std::vector<std::string>{"LoadBegin Probe:A", "LoadEnd Probe:A", "LoadBegin Probe:B",
                                                  "LoadEnd Probe:B", "UnloadBegin Probe:B", "UnloadEnd Probe:B"}));
  // A load on the calling thread notifies on that thread only.
  for (const ListenerLog::SEntry& e : log.entries)
    EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.what;
  // A is still loaded, and destroying a loaded resource notifies its listeners. The log is gone by
  // the time the manager goes, so it has to be taken off first.
  for (const char* name : {"Probe:A", "Probe:B", "Probe:Later"})
    Probe(name)->RemoveListener(&log);
}

TEST_F(ResourceManager, DefaultTextureJoinsTheSystemGroupOnlyWhenBothExist)
{
  manager->AddDefaultTextureToSystemGroup(); // neither exists
  manager->CreateSystemGroup();
  manager->AddDefaultTextureToSystemGroup(); // no texture yet
  EXPECT_TRUE(Members("System").empty());
  // A probe will do, because the default texture is found by its registered name and not by its
  // type.
  auto* texture = new ProbeResource("t", manager.get(), false);
  manager->AddResource("Texture:System.Textures.Default", texture);
  manager->AddDefaultTextureToSystemGroup();
  EXPECT_EQ(Members("System"), std::vector<CResourceBase*>{texture});
}

TEST_F(ResourceManager, AListThatDoesNotExistIsFatal)
{
  SR_EXPECT_FATAL(manager->AddResourceList("Missing.res", "G"), "Failed to open \"Missing.res\"");
}

TEST_F(ResourceManager, RootPathReachesLoadersAddedBeforeAndAfter)
{
  manager->SetRootPath("Data/");
  auto* late = new ProbeLoader("Late", "", ".l");
  manager->AddLoader(late);
  EXPECT_EQ(probeLoader->m_sRootPath, "Data/");
  // A loader added after SetRootPath gets the path on being added; one that was there before gets
  // it from the call itself.
  EXPECT_EQ(late->m_sRootPath, "Data/");
  EXPECT_EQ(late->m_pManager, manager.get());
  Write("Data/Level.res", "<R><Probe Name='Probe:A' FileName='A'/></R>");
  manager->AddResourceList("Level.res", "G");
  // The entry stands outside any Directory, so no kind folder comes in: "Data/" + "A" + ".prb".
  EXPECT_EQ(Probe("Probe:A")->m_sPath, "Data/A.prb");
}

} // namespace
