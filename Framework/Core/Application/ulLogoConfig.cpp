/*
 * Copies one logo's settings onto another and publishes those settings to Lua. Scripts reach a
 * config through set and get methods or through properties bound straight to the fields, and both
 * ways change the same members that CopySettings carries over.
 */
#include "Framework/Core/Application/ulLogoConfig.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"

namespace Ulmara {

void CLogoConfig::CopySettings(const CLogoConfig* other)
{
  if (!other)
    return;
  // Copied field by field rather than by whole-object assignment, so the target keeps its own
  // script binding. A setting added to the class must be added here too, or copies silently keep
  // the old value.
  m_backgroundColor = other->m_backgroundColor;
  m_size = other->m_size;
  m_position = other->m_position;
  m_fMinTime = other->m_fMinTime;
  m_fShowTime = other->m_fShowTime;
  m_fFadeTime = other->m_fFadeTime;
  m_bAllowCancel = other->m_bAllowCancel;
}

void CLogoConfig::RegisterLuaMethods(lua_State* L)
{
  using C = CLogoConfig;
  // Each row binds a script name to a wrapper instantiated for that member function, so a changed
  // signature changes what the script must pass.
  static const SLuaMethodRow methods[] = {
      {"SetBackgroundColorN", &LuaMethodCall<C, &C::SetBackgroundColorN>},
      {"SetBackgroundColor", &LuaMethodCall<C, &C::SetBackgroundColor>},
      {"SetSize", &LuaMethodCall<C, &C::SetSize>},
      {"SetPosition", &LuaMethodCall<C, &C::SetPosition>},
      {"SetMinTime", &LuaMethodCall<C, &C::SetMinTime>},
      {"SetShowTime", &LuaMethodCall<C, &C::SetShowTime>},
      {"SetFadeTime", &LuaMethodCall<C, &C::SetFadeTime>},
      {"SetAllowCancel", &LuaMethodCall<C, &C::SetAllowCancel>},
      {"GetBackgroundColor", &LuaMethodCall<C, &C::GetBackgroundColor>},
      {"GetSize", &LuaMethodCall<C, &C::GetSize>},
      {"GetPosition", &LuaMethodCall<C, &C::GetPosition>},
      {"GetMinTime", &LuaMethodCall<C, &C::GetMinTime>},
      {"GetShowTime", &LuaMethodCall<C, &C::GetShowTime>},
      {"GetFadeTime", &LuaMethodCall<C, &C::GetFadeTime>},
      {"GetAllowCancel", &LuaMethodCall<C, &C::GetAllowCancel>},
      {"CopySettings", &LuaMethodCall<C, &C::CopySettings>},
  };
  // These rows bypass the setters and touch the fields directly. AllowCancel has no row and is
  // reached through its method pair.
  static const SLuaPropertyRow properties[] = {
      {"BackgroundColor", &LuaPropertyAccess<C, &C::m_backgroundColor>},
      {"Size", &LuaPropertyAccess<C, &C::m_size>},
      {"Position", &LuaPropertyAccess<C, &C::m_position>},
      {"MinTime", &LuaPropertyAccess<C, &C::m_fMinTime>},
      {"ShowTime", &LuaPropertyAccess<C, &C::m_fShowTime>},
      {"FadeTime", &LuaPropertyAccess<C, &C::m_fFadeTime>},
  };
  SetLuaMethodRows(L, methods);
  SetLuaPropertyRows(L, properties);
}

} // namespace Ulmara
