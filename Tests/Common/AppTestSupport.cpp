/*
 * Sets up and drives a whole application inside one test. SetUp resets the engine's global state,
 * fills a content folder, mounts it, creates the device and installs the fake clock before it
 * makes the application; TearDown deletes the application first and then undoes the rest. In
 * between, the helpers queue states as events and run passes until a condition holds or a pass
 * limit is reached.
 */
#include "Tests/Common/AppTestSupport.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Tests/Common/FatalCatcher.h"
#include "Platform/System/Counter.h"
#include "Platform/System/Wait.h"
#include "Framework/Core/Script/ulScriptModule.h"
#include "ZarN/ZCore.h"
#include "ZarN/ZInput.h"
#include "ZarN/ZRenderDevice.h"
#include "Tools/PkfWriter.h"
#include "Tools/ProgramWriter.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

void WriteText(const std::string& path, const std::string& text)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The start value and the owner are set before the hooks go in, because the counter hook compares
// the calling thread with the owner. At the reported frequency one tick is a nanosecond, so the
// clock starts at one second and an owner's read adds 1000 ticks.
void FakeClock::Install()
{
  now = 1'000'000'000;
  owner = std::this_thread::get_id();
  std::lock_guard lock(waitsMutex);
  waits.clear();
  Platform::System::SetCounterSource(
      [](uint64_t& value) {
        value = std::this_thread::get_id() == owner ? now += 1000 : now.load();
        return true;
      },
      [](uint64_t& frequency) {
        frequency = 1'000'000'000;
        return true;
      });
  // Worker threads wait too: the record of waits is shared.
  Platform::System::SetWaitFunction([](unsigned ms) {
    {
      std::lock_guard lock(waitsMutex);
      waits.push_back(ms);
    }
    // A wait of 16 ms adds 16,000,000 ticks, or 0.016 s of fake time, and returns without
    // sleeping.
    now += uint64_t(ms) * 1'000'000;
  });
}

void FakeClock::Remove()
{
  Platform::System::SetCounterSource({}, {});
  Platform::System::SetWaitFunction({});
}

int LuaInteger(const char* name, const char* table)
{
  lua_State* L = Ulmara::g_pScriptModule->GetManager().GetState().GetState();
  const int top = lua_gettop(L);
  if (table) {
    lua_getglobal(L, table);
    lua_getfield(L, -1, name);
  } else {
    lua_getglobal(L, name);
  }
  // Lua tells integers from floats, so a global holding 3.0 gives -1 here, as nil does.
  const int value = lua_isinteger(L, -1) ? int(lua_tointeger(L, -1)) : -1;
  // One or two values were pushed, depending on the table; restoring the saved top drops either.
  lua_settop(L, top);
  return value;
}

void AppTest::SetUp()
{
  Zarn::ResetEngineStateForTests();
  Zarn::ResetInput();
  Zarn::VirtualFileSystem::Shutdown();
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  contentDir = MakeTestDir(std::string("AppContent") + test->test_suite_name() + test->name());
  WriteText(contentDir + "/System/Configs/SystemResources.res", "<Resources/>");
  // The application mounts the system-data package from the package folder.
  std::string error;
  std::filesystem::create_directories(contentDir + "/VFS");
  // The package has to be on disk before its folder is mounted.
  ASSERT_TRUE(Tools::PkfWriter().Write(contentDir + "/VFS/SystemData", error)) << error;
  Zarn::VirtualFileSystem::MountPackageFolder(contentDir.c_str());
  ASSERT_TRUE(Tools::WriteBuiltinProgramFiles(contentDir, error)) << error;
  Zarn::g_Device.presenter = &presenter;
  Zarn::g_Device.windowBounds = [](float& width, float& height) {
    width = 1280.0f;
    height = 720.0f;
  };
  Zarn::CreateDevice();
  FakeClock::Install();
  // Made after the clock is installed, so counter reads in its constructor already get fake time.
  app = new Ulmara::CApplication();
}

void AppTest::TearDown()
{
  delete app;
  app = nullptr;
  FakeClock::Remove();
  Zarn::VirtualFileSystem::Shutdown();
  // Later tests resolve relative package paths from the working folder again.
  Zarn::VirtualFileSystem::MountPackageFolder("");
  Zarn::VirtualFileSystem::Shutdown();
  Zarn::ResetInput();
  Zarn::ResetEngineStateForTests();
}

TestState* AppTest::AddState(const char* name)
{
  auto* state = new TestState(app, name, log);
  app->RegisterState(name, state);
  return state;
}

void AppTest::Queue(int index, float duration, const char* text)
{
  using Ulmara::CApplicationEvent;
  app->OnEvent(CApplicationEvent(CApplicationEvent::ClearStates));
  app->OnEvent(CApplicationEvent(CApplicationEvent::AppendState, index, text, 0, duration));
}

void AppTest::RunUntilCurrent(int index)
{
  // A failed ASSERT returns from this helper, not from the calling test, which runs on unless it
  // checks for the failure.
  for (int pass = 0; pass < 10 && app->GetCurrent().index != index; ++pass)
    ASSERT_TRUE(app->RunPass());
  ASSERT_EQ(app->GetCurrent().index, index);
}

void AppTest::PassWithDelta(float delta)
{
  Zarn::g_Engine.frameDelta = delta;
  ASSERT_TRUE(app->RunPass());
}

void AppTest::RunUntilResourcesIdle()
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  for (int pass = 0; pass < 5000 && !manager->IsIdle(); ++pass) {
    ASSERT_TRUE(app->RunPass());
    // This is a real sleep that gives loading threads time to work; it does not move the fake
    // clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(manager->IsIdle());
}

Ulmara::CResourceBase* AppTest::MakeGroup(const char* group)
{
  const std::string name = group;
  WriteText(contentDir + "/Groups/" + name + ".xml", "<" + name + "/>");
  WriteText(contentDir + "/Groups/" + name + ".res",
            "<Resources><XmlFile Name=\"" + name + "\" FileName=\"Groups/" + name + "\"/></Resources>");
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  // The list names the XML file, so both files are written before it is added, and the look-up
  // follows the adding.
  manager->AddResourceList(("Groups/" + name + ".res").c_str(), group);
  Ulmara::CResourceBase* resource = manager->FindResource(group);
  resource->AddListener(&resourceLog);
  return resource;
}
