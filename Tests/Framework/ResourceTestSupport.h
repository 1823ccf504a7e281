#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Framework/Core/Assets/ulResourceLoader.h"
#include "Framework/Core/Assets/ulResourceManager.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"

// A gate a test opens to let a blocked load go on.
class Gate {
public:
  void Open()
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_changed.notify_all();
  }
  void Wait()
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_open; });
  }

private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_open = false;
};

// A resource kind for the protocol tests: it loads nothing from disk, notes
// the threads its Load and Commit ran on, and its Load can be held at a gate.
class ProbeResource : public Ulmara::CResourceBase {
public:
  class Params : public Ulmara::CResourceParams {};

  ProbeResource(const std::string& path, Ulmara::CResourceManager* manager, bool hasDependencies)
    : CResourceBase(path, manager), m_bHasDependencies(hasDependencies)
  {
  }
  ~ProbeResource() override { Unload(); }

  void Release() override
  {
    committed = false;
    pending = false;
  }
  void Load() override
  {
    loadThread = std::this_thread::get_id();
    ++loads;
    loading.store(true);
    if (gate)
      gate->Wait();
    pending = true;
  }
  void Commit() override
  {
    commitThread = std::this_thread::get_id();
    committed = pending;
    pending = false;
  }
  bool IsLoaded() const override { return committed; }
  Ulmara::CResourceParams* GetParams() override { return &params; }
  bool HasDependencies() const override { return m_bHasDependencies; }

  Params params;
  bool pending = false;
  bool committed = false;
  std::atomic<int> loads{0};
  std::atomic<bool> loading{false};
  std::thread::id loadThread;
  std::thread::id commitThread;
  Gate* gate = nullptr;

private:
  bool m_bHasDependencies;
};

// Loader of the kind "Probe": folder "Probes\\", extension ".prb". With a
// dependency element its resources read their dependencies from their own
// file, like layouts do.
class ProbeLoader : public Ulmara::CResourceLoader {
public:
  ProbeLoader(const char* kind = "Probe", const char* folder = "Probes\\", const char* extension = ".prb")
    : CResourceLoader(kind, folder, extension)
  {
  }
  Ulmara::CResourceBase* Create(const Ulmara::CString&, const Ulmara::CString& fileName,
                                const Ulmara::CResourceParams& params) override
  {
    auto* resource = new ProbeResource(ComposePath(fileName, params), m_pManager, dependencyElement != nullptr);
    resource->m_sKindName = m_sKindName;
    return resource;
  }
  Ulmara::CResourceBase* CreateFromXml(const Ulmara::CString& name, const Ulmara::CString& fileName,
                                       const tinyxml2::XMLElement*, bool explicitDir) override
  {
    ProbeResource::Params params;
    params.explicitDir = explicitDir;
    return Create(name, fileName, params);
  }
  const char* GetDependencyElement(const char*) override { return dependencyElement; }
  int GetDependencyDepth(const char*) override { return dependencyElement ? 1 : -1; }

  const char* dependencyElement = nullptr;
};

// Who heard what, on which thread, in order.
struct ListenerLog : Ulmara::ResourceLoadingListener {
  struct SEntry {
    std::string what;
    std::thread::id thread;
  };
  void Note(const char* what, Ulmara::CResourceBase* r)
  {
    std::lock_guard<std::mutex> lock(mutex);
    entries.push_back({std::string(what) + " " + (r->m_szName ? r->m_szName : r->m_sPath.c_str()),
                       std::this_thread::get_id()});
  }
  void OnLoadBegin(Ulmara::CResourceBase* r) override { Note("LoadBegin", r); }
  void OnLoadEnd(Ulmara::CResourceBase* r) override { Note("LoadEnd", r); }
  void OnUnloadBegin(Ulmara::CResourceBase* r) override { Note("UnloadBegin", r); }
  void OnUnloadEnd(Ulmara::CResourceBase* r) override { Note("UnloadEnd", r); }
  std::vector<std::string> What()
  {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> out;
    for (const SEntry& e : entries)
      out.push_back(e.what);
    return out;
  }
  std::mutex mutex;
  std::vector<SEntry> entries;
};

// A fresh content folder mounted as the only volume, and a manager with the
// XmlFile, JsonFile, ResourceList and Probe loaders whose root path is empty.
class ResourceTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the content folder, making its folders.
  void Write(const std::string& path, const std::string& text);
  ProbeResource* Probe(const char* name);
  // The manager's thread-side work finished: runs ProcessLoaded until the
  // loader is idle and has nothing left to commit (at most five seconds).
  void FinishAsync();

  std::string dir;
  std::unique_ptr<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8> volume;
  std::unique_ptr<Ulmara::CResourceManager> manager;
  ProbeLoader* probeLoader = nullptr;
};
