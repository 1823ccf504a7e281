#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class AsyncLoading : public ResourceTest {
protected:
  void SetUp() override
  {
    ResourceTest::SetUp();
    Write("Level.res", "<R><Probe Name='A' FileName='A'/><Probe Name='B' FileName='B'/></R>");
    manager->AddResourceList("Level.res", "Level");
    Ulmara::CResourceManager::SetInstance(manager.get());
  }
  void TearDown() override
  {
    Ulmara::CResourceManager::SetInstance(nullptr);
    ResourceTest::TearDown();
  }
  void WaitUntilLoading(ProbeResource* resource)
  {
    while (!resource->loading.load())
      std::this_thread::yield();
  }
};

TEST_F(AsyncLoading, LoadRunsOnTheWorkerAndCommitOnlyOnTheGameThread)
{
  ListenerLog log;
  Probe("A")->AddListener(&log);
  Probe("B")->AddListener(&log);
  Gate gate;
  Probe("A")->gate = &gate;
  manager->RequestGroup("Level");
  manager->QueueRequested();
  EXPECT_FALSE(manager->IsIdle());
  WaitUntilLoading(Probe("A"));
  // Nothing is committed while the game thread does not ask.
  EXPECT_FALSE(Probe("A")->IsLoaded());
  gate.Open();
  FinishAsync();
  const auto game = std::this_thread::get_id();
  for (const char* name : {"A", "B"}) {
    EXPECT_TRUE(Probe(name)->IsLoaded());
    EXPECT_NE(Probe(name)->loadThread, game);
    EXPECT_EQ(Probe(name)->commitThread, game);
  }
  // Each heard once, begin before end; A and B may interleave.
  for (const char* name : {"A", "B"}) {
    std::vector<std::string> mine;
    for (const std::string& what : log.What())
      if (what.substr(what.find(' ') + 1) == name)
        mine.push_back(what.substr(0, what.find(' ')));
    EXPECT_EQ(mine, (std::vector<std::string>{"LoadBegin", "LoadEnd"})) << name;
  }
  for (const ListenerLog::SEntry& e : log.entries)
    EXPECT_EQ(e.thread == game, e.what.rfind("LoadEnd", 0) == 0) << e.what;
  Probe("A")->RemoveListener(&log);
  Probe("B")->RemoveListener(&log);
}

TEST_F(AsyncLoading, ACancelDuringTheLoadStillCommitsAndTheDeferredUnloadRemovesIt)
{
  Gate gate;
  Probe("A")->gate = &gate;
  manager->RequestGroup("Level");
  manager->QueueRequested();
  WaitUntilLoading(Probe("A"));
  // Released while loading: B leaves the queue, A finishes.
  manager->ReleaseGroup("Level");
  gate.Open();
  FinishAsync();
  EXPECT_TRUE(Probe("A")->IsLoaded());
  EXPECT_FALSE(Probe("B")->IsLoaded());
  EXPECT_EQ(Probe("B")->loads.load(), 0);
  // What the asset module's update does once the loader is idle.
  ASSERT_TRUE(manager->IsAsyncPending());
  manager->ClearAsyncPending();
  manager->UnloadUnused();
  EXPECT_FALSE(Probe("A")->IsLoaded());
  EXPECT_TRUE(manager->IsIdle());
}

TEST_F(AsyncLoading, AResourceEnqueuedTwiceLoadsOnce)
{
  Gate gate;
  Probe("A")->gate = &gate;
  manager->RequestGroup("Level");
  manager->QueueRequested();
  WaitUntilLoading(Probe("A"));
  manager->QueueRequested(); // A is loading, B is queued: neither is added
  Ulmara::CAsyncLoader* loader = manager->GetAsyncLoader();
  loader->Enqueue(Probe("B"));
  gate.Open();
  FinishAsync();
  EXPECT_EQ(Probe("A")->loads.load(), 1);
  EXPECT_EQ(Probe("B")->loads.load(), 1);
}

TEST(AsyncLoader, DropsAQueuedResourceThatWasLoadedMeanwhile)
{
  Ulmara::CAsyncLoader loader; // stepped by hand
  ProbeResource resource("r", nullptr, false);
  loader.Enqueue(&resource);
  resource.BeginLoad();
  resource.EndLoad();
  EXPECT_FALSE(loader.IsIdle());
  loader.Run();
  EXPECT_FALSE(loader.IsQueued(&resource));
  EXPECT_TRUE(loader.IsIdle());
  EXPECT_EQ(resource.loads.load(), 1);
}

TEST(AsyncLoader, CommitsInTheOrderTheStepsFinished)
{
  Ulmara::CAsyncLoader loader;
  ProbeResource a("a", nullptr, false), b("b", nullptr, false);
  ListenerLog log;
  a.AddListener(&log);
  b.AddListener(&log);
  loader.Enqueue(&b);
  loader.Enqueue(&a);
  loader.Run();
  loader.Run();
  loader.ProcessLoaded();
  EXPECT_EQ(log.What(), (std::vector<std::string>{"LoadBegin b", "LoadBegin a", "LoadEnd b", "LoadEnd a"}));
  EXPECT_TRUE(loader.IsQueued(&a)); // in the done list until the frame ends
  loader.ClearDone();
  EXPECT_FALSE(loader.IsQueued(&a));
  a.RemoveListener(&log);
  b.RemoveListener(&log);
}

// Holds the loader's lock on another thread until released.
class LockHolder {
public:
  explicit LockHolder(Ulmara::CAsyncLoader& loader)
    : m_thread([this, &loader] {
        loader.GetLock().Enter();
        m_taken.Open();
        m_release.Wait();
        loader.GetLock().Leave();
      })
  {
    m_taken.Wait();
  }
  ~LockHolder()
  {
    m_release.Open();
    m_thread.join();
  }

private:
  Gate m_taken, m_release;
  std::thread m_thread;
};

TEST(AsyncLoader, NeitherSideWaitsForALockTheOtherHolds)
{
  Ulmara::CAsyncLoader loader;
  ProbeResource resource("r", nullptr, false);
  loader.Enqueue(&resource);
  {
    LockHolder holder(loader);
    EXPECT_TRUE(loader.Run()); // returns at once and retries later
    EXPECT_EQ(resource.loads.load(), 0);
  }
  loader.Run();
  EXPECT_EQ(resource.loads.load(), 1);
  {
    LockHolder holder(loader);
    loader.ProcessLoaded(); // skips this frame
    EXPECT_FALSE(resource.IsLoaded());
  }
  loader.ProcessLoaded();
  EXPECT_TRUE(resource.IsLoaded());
}

TEST(AsyncLoader, FinishQueuedWaitsForEverythingQueuedAndCommitsIt)
{
  Ulmara::CAsyncLoader loader;
  ProbeResource a("a", nullptr, false), b("b", nullptr, false);
  loader.Enqueue(&a);
  loader.Enqueue(&b);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop)
      loader.Run();
  });
  loader.FinishQueued();
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_TRUE(b.IsLoaded());
  // Idle at once, whatever the worker is doing: a frame that waited for its
  // loads must not see the loader busy.
  EXPECT_TRUE(loader.IsIdle());
  stop = true;
  worker.join();
}

TEST(AsyncLoader, FinishQueuedLoadsWhatTheThreadHasNotTakenAndCommitsInQueueOrder)
{
  Ulmara::CAsyncLoader loader;
  ProbeResource a("a", nullptr, false), b("b", nullptr, false);
  ListenerLog log;
  a.AddListener(&log);
  b.AddListener(&log);
  Gate gate;
  a.gate = &gate;
  loader.Enqueue(&a);
  loader.Enqueue(&b);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    while (!stop)
      loader.Run();
  });
  while (!a.loading.load())
    std::this_thread::yield();
  // a stays on the worker until b has loaded; should the game thread leave
  // b to the worker, the gate opens anyway a while later and the checks fail.
  std::thread opener([&] {
    for (int i = 0; i < 5000 && b.loads.load() == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gate.Open();
  });
  loader.FinishQueued();
  opener.join();
  stop = true;
  worker.join();
  EXPECT_EQ(b.loadThread, std::this_thread::get_id());
  EXPECT_NE(a.loadThread, std::this_thread::get_id());
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_TRUE(b.IsLoaded());
  // b finished first, yet the commits follow the queue.
  std::vector<std::string> ends;
  for (const std::string& what : log.What())
    if (what.rfind("LoadEnd", 0) == 0)
      ends.push_back(what);
  EXPECT_EQ(ends, (std::vector<std::string>{"LoadEnd a", "LoadEnd b"}));
  a.RemoveListener(&log);
  b.RemoveListener(&log);
}

TEST(AsyncLoader, WhileTheGameThreadLoadsTheThreadTakesNothing)
{
  Ulmara::CAsyncLoader loader; // stepped by hand
  ProbeResource resource("r", nullptr, false);
  loader.SetGameThreadLoads(true);
  loader.Enqueue(&resource);
  loader.Run();
  EXPECT_EQ(resource.loads.load(), 0);
  EXPECT_TRUE(loader.IsQueued(&resource));
  loader.FinishQueued();
  EXPECT_EQ(resource.loadThread, std::this_thread::get_id());
  EXPECT_TRUE(resource.IsLoaded());
  EXPECT_TRUE(loader.IsIdle());
}

TEST(AsyncLoader, DrainEmptiesTheQueue)
{
  Ulmara::CAsyncLoader loader;
  ProbeResource a("a", nullptr, false);
  loader.Enqueue(&a);
  loader.Drain();
  EXPECT_FALSE(loader.IsQueued(&a));
}

} // namespace
