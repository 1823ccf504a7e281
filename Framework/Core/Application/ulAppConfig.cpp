/*
 * Keeps the list of content volumes the start-up configuration asks for and makes the whole
 * configuration callable from Lua. AddVolume only records a kind, a path and a name;
 * CApplication::MountVolumes later turns each record into a mounted volume and notes it in the
 * record. The records are heap objects owned by the config, so ClearVolumes and the destructor
 * delete them.
 */
#include "Framework/Core/Application/ulAppConfig.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"
#include "Platform/System/Log.h"
#include "ZarN/ZVFS/ZVFS_Volume.h"

namespace Ulmara {

CAppConfig::~CAppConfig()
{
  ClearVolumes();
}

void CAppConfig::ClearVolumes()
{
  for (SVolume* volume : m_volumes)
    delete volume;
  m_volumes.clear();
}

void CAppConfig::AddVolume(int kind, const char* path, const char* name)
{
  // Start-up scripts are content: their volumes stay inside the root just as
  // the paths the volumes are asked for do.
  std::vector<std::string> segments;
  // Only the verdict of the split counts; the segments are dropped and the path is stored as
  // given. A null path skips the test and is stored as an empty string.
  if (path && !Zarn::VirtualFileSystem::Volume::SplitVolumePath(path, segments)) {
    Platform::System::Log("AddVolume: refused \"%s\", which leaves the content root\n", path);
    return;
  }
  m_volumes.push_back(new SVolume{path ? path : "", name ? name : "", kind, nullptr});
}

namespace {

// "AddVolume" with its name left out (or nil) adds an unnamed volume; the
// name is checked only when one is given.
int LuaAddVolume(lua_State* L)
{
  // The stack holds self, kind, path and name. A nil name is popped, so four entries become three
  // and the call goes on as if no name had been given.
  if (lua_gettop(L) >= 4 && lua_isnil(L, -1))
    lua_pop(L, 1);
  if (lua_gettop(L) >= 4)
    return LuaMethodCall<CAppConfig, static_cast<void (CAppConfig::*)(int, const char*, const char*)>(
                                         &CAppConfig::AddVolume)>(L);
  CheckLuaArguments<int, const char*>(L);
  // With three entries self is 3 - 2 = 1 and the arguments sit at 2 and 3. With two entries self
  // would be 0, so no object is looked up and nothing is added.
  const int self = lua_gettop(L) - 2;
  CAppConfig* config = self >= 1 ? GetLuaObject<CAppConfig>(L, self) : nullptr;
  if (config)
    config->AddVolume(LuaArg<int>::Get(L, self + 1), LuaArg<const char*>::Get(L, self + 2));
  return 0;
}

} // namespace

void CAppConfig::RegisterLuaMethods(lua_State* L)
{
  using C = CAppConfig;
  // AddVolume has its own function because a default argument is lost when a method is called
  // through a member pointer.
  static const SLuaMethodRow methods[] = {
      {"SetRootPath", &LuaMethodCall<C, &C::SetRootPath>},
      {"GetRootPath", &LuaMethodCall<C, &C::GetRootPath>},
      {"SetFPSLimit", &LuaMethodCall<C, &C::SetFPSLimit>},
      {"GetFPSLimit", &LuaMethodCall<C, &C::GetFPSLimit>},
      {"SetCustomFps", &LuaMethodCall<C, &C::SetCustomFps>},
      {"GetCustomFps", &LuaMethodCall<C, &C::GetCustomFps>},
      {"SetFullscreen", &LuaMethodCall<C, &C::SetFullscreen>},
      {"GetFullscreen", &LuaMethodCall<C, &C::GetFullscreen>},
      {"SetSystemPointerFlag", &LuaMethodCall<C, &C::SetSystemPointerFlag>},
      {"GetSystemPointerFlag", &LuaMethodCall<C, &C::GetSystemPointerFlag>},
      {"SetAspectRatioMin", &LuaMethodCall<C, &C::SetAspectRatioMin>},
      {"GetAspectRatioMin", &LuaMethodCall<C, &C::GetAspectRatioMin>},
      {"SetAspectRatioMax", &LuaMethodCall<C, &C::SetAspectRatioMax>},
      {"GetAspectRatioMax", &LuaMethodCall<C, &C::GetAspectRatioMax>},
      {"SetAspectRatioUnlimitedFlag", &LuaMethodCall<C, &C::SetAspectRatioUnlimitedFlag>},
      {"GetAspectRatioUnlimitedFlag", &LuaMethodCall<C, &C::GetAspectRatioUnlimitedFlag>},
      {"ClearVolumes", &LuaMethodCall<C, &C::ClearVolumes>},
      {"AddVolume", &LuaAddVolume},
      {"ClearLanguages", &LuaMethodCall<C, &C::ClearLanguages>},
      {"AddLanguage", &LuaMethodCall<C, &C::AddLanguage>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara
