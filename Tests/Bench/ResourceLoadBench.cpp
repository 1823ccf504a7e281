// Loading a group of 1,000 small XML resources out of a package, on the
// calling thread and through the asynchronous loader; reports resources per
// second.
#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Tools/PkfWriter.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

namespace vfs = Zarn::VirtualFileSystem;
// Packs this many small XML files and a list naming them into a package, mounts it and sets up a
// resource manager over it. Each iteration then requests the whole group, loads it, and drops it
// again with the timer paused, so that the next iteration has loading to do. Both benchmarks share
// the one static manager, so each must leave the group released and unloaded at the end of an
// iteration.
constexpr int kResources = 1000;

struct SGroupFixture {
  // Declared before the manager so that it is destroyed after it, and the package outlasts the
  // resources loaded from it.
  std::unique_ptr<vfs::Volume::CVolumePkf_Win8> volume;
  std::unique_ptr<Ulmara::CResourceManager> manager;

  SGroupFixture()
  {
    Tools::PkfWriter writer;
    std::string error;
    std::string list = "<Resources><Directory Path='Configs\\'>";
    for (int i = 0; i < kResources; ++i) {
      const std::string name = "Item" + std::to_string(i);
      const std::string xml = "<Item id='" + std::to_string(i) + "' price='10' time='2.5'><Need what='Bun'/></Item>";
      writer.AddFile("Configs/" + name + ".xml", {xml.begin(), xml.end()}, error);
      // The list entry gives the name without the .xml that the packed file has, and takes its
      // directory from the enclosing element.
      list += "<XmlFile Name='XmlFile:Configs." + name + "' FileName='" + name + "'/>";
    }
    list += "</Directory></Resources>";
    writer.AddFile("Bench.res", {list.begin(), list.end()}, error);
    const std::string dir = (std::filesystem::temp_directory_path() / "sr-resource-bench").string();
    std::filesystem::create_directories(dir);
    if (!writer.Write(dir + "/Bench", error))
      std::fprintf(stderr, "bench package: %s\n", error.c_str());
    volume = std::make_unique<vfs::Volume::CVolumePkf_Win8>((dir + "/Bench").c_str());
    // Mounting comes before AddResourceList below, since Bench.res exists only inside this
    // package.
    volume->Mount();

    manager = std::make_unique<Ulmara::CResourceManager>();
    manager->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
    manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager.get()));
    manager->AddResourceList("Bench.res", "Bench");
  }
};

SGroupFixture& Fixture()
{
  static SGroupFixture fixture;
  return fixture;
}

void BM_LoadGroupOnCallingThread(benchmark::State& state)
{
  Ulmara::CResourceManager& manager = *Fixture().manager;
  for (auto _ : state) {
    manager.RequestGroup("Bench");
    manager.LoadRequested();
    state.PauseTiming();
    // Releasing comes first: until the group is released its resources still count as used, and
    // UnloadUnused would have nothing to drop.
    manager.ReleaseGroup("Bench");
    manager.UnloadUnused();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kResources);
}
BENCHMARK(BM_LoadGroupOnCallingThread)->Unit(benchmark::kMillisecond);

// The game thread commits every 0.2 ms until the loader is idle.
void BM_LoadGroupInBackground(benchmark::State& state)
{
  Ulmara::CResourceManager& manager = *Fixture().manager;
  Ulmara::CAsyncLoader* loader = manager.GetAsyncLoader();
  for (auto _ : state) {
    manager.RequestGroup("Bench");
    manager.QueueRequested();
    do {
      loader->ProcessLoaded();
      loader->ClearDone();
      // The sleep also follows the last pass, so every iteration includes at least one 0.2 ms wait
      // in its time.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    } while (!loader->IsIdle());
    manager.ClearAsyncPending();
    state.PauseTiming();
    manager.ReleaseGroup("Bench");
    manager.UnloadUnused();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kResources);
}
// Real time is needed because this thread mostly sleeps while the loader works; its own processor
// time would leave that work out.
BENCHMARK(BM_LoadGroupInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
