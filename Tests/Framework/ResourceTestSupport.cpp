/*
 * Builds the content folder, volume and resource manager that resource tests share, and takes them
 * down again. A test writes files, requests them through the manager and, after background loads,
 * calls FinishAsync to process the results on its own thread.
 */
#include "Tests/Framework/ResourceTestSupport.h"

#include "Framework/Core/Assets/ulAsyncLoader.h"
#include "Framework/Core/Assets/ulResourceDescriptorList.h"
#include "Framework/Core/Assets/ulResourceJsonFile.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Tests/Common/FatalCatcher.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <chrono>
#include <filesystem>
#include <fstream>

void ResourceTest::SetUp()
{
  Zarn::VirtualFileSystem::Shutdown();
  dir = MakeTestDir(std::string("Res") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  volume = std::make_unique<Zarn::VirtualFileSystem::Volume::CVolumeDir_Win8>(dir.c_str());
  volume->Mount();
  manager = std::make_unique<Ulmara::CResourceManager>();
  manager->AddLoader(new Ulmara::CResourceXmlFile::CLoader());
  manager->AddLoader(new Ulmara::ResourceJsonFile::Loader());
  manager->AddLoader(new Ulmara::CResourceDescriptorList::Loader(manager.get()));
  // The plain pointer is kept so that a test can set dependencyElement later.
  probeLoader = new ProbeLoader();
  manager->AddLoader(probeLoader);
}

void ResourceTest::TearDown()
{
  // The manager goes while the volume is still mounted; the volume object outlives the file
  // system's shutdown.
  manager.reset();
  Zarn::VirtualFileSystem::Shutdown();
  volume.reset();
}

void ResourceTest::Write(const std::string& path, const std::string& text)
{
  const std::filesystem::path full = std::filesystem::path(dir) / path;
  std::filesystem::create_directories(full.parent_path());
  // Binary mode keeps line ends as given, and the temporary stream closes the file within this
  // statement.
  std::ofstream(full, std::ios::binary) << text;
}

ProbeResource* ResourceTest::Probe(const char* name)
{
  // The cast is unchecked: the name must belong to a Probe resource.
  return static_cast<ProbeResource*>(manager->FindResource(name));
}

void ResourceTest::FinishAsync()
{
  Ulmara::CAsyncLoader* loader = manager->GetAsyncLoader();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    loader->ProcessLoaded();
    loader->ClearDone();
    if (loader->IsIdle())
      return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FAIL() << "the loader did not become idle";
}
