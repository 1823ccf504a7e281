#include "Framework/Core/Debug/Console/ulConsole.h"

#include "Framework/Core/Script/Lua/ulLuaFunctionInl.h"

namespace Ulmara {

void Console::RegisterLuaMethods(lua_State* L)
{
  using C = Console;
  static const SLuaMethodRow methods[] = {
      {"WriteToLog", &LuaMethodCall<C, &C::WriteToLog>},
      {"ExecuteCommand", &LuaMethodCall<C, &C::ExecuteCommand>},
      {"Clear", &LuaMethodCall<C, &C::Clear>},
      {"Print", &LuaMethodCall<C, &C::Print>},
      {"Error", &LuaMethodCall<C, &C::Error>},
      {"Warning", &LuaMethodCall<C, &C::Warning>},
      {"PrintHelp", &LuaMethodCall<C, &C::PrintHelp>},
      {"PrintCommands", &LuaMethodCall<C, &C::PrintCommands>},
      {"PrintGroupCommands", &LuaMethodCall<C, &C::PrintGroupCommands>},
      {"SetScrollWidth", &LuaMethodCall<C, &C::SetScrollWidth>},
      {"GetScrollWidth", &LuaMethodCall<C, &C::GetScrollWidth>},
      {"SetControlButtonWidth", &LuaMethodCall<C, &C::SetControlButtonWidth>},
      {"GetControlButtonWidth", &LuaMethodCall<C, &C::GetControlButtonWidth>},
      {"SetPadding", &LuaMethodCall<C, &C::SetPadding>},
      {"GetPadding", &LuaMethodCall<C, &C::GetPadding>},
      {"SetTopLeftCorner", &LuaMethodCall<C, &C::SetTopLeftCorner>},
      {"GetTopLeftCornerX", &LuaMethodCall<C, &C::GetTopLeftCornerX>},
      {"GetTopLeftCornerY", &LuaMethodCall<C, &C::GetTopLeftCornerY>},
      {"SetWindowSize", &LuaMethodCall<C, &C::SetWindowSize>},
      {"GetWindowWidth", &LuaMethodCall<C, &C::GetWindowWidth>},
      {"GetWindowHeight", &LuaMethodCall<C, &C::GetWindowHeight>},
      {"SetSmallWindowSize", &LuaMethodCall<C, &C::SetSmallWindowSize>},
      {"GetSmallWindowWidth", &LuaMethodCall<C, &C::GetSmallWindowWidth>},
      {"GetSmallWindowHeight", &LuaMethodCall<C, &C::GetSmallWindowHeight>},
      {"SetBigWindowSize", &LuaMethodCall<C, &C::SetBigWindowSize>},
      {"GetBigWindowWidth", &LuaMethodCall<C, &C::GetBigWindowWidth>},
      {"GetBigWindowHeight", &LuaMethodCall<C, &C::GetBigWindowHeight>},
      {"SetFontSize", &LuaMethodCall<C, &C::SetFontSize>},
      {"GetFontSize", &LuaMethodCall<C, &C::GetFontSize>},
      {"SetFont", &LuaMethodCall<C, &C::SetFont>},
      {"SetWindowVisible", &LuaMethodCall<C, &C::SetWindowVisible>},
      {"GetWindowVisible", &LuaMethodCall<C, &C::GetWindowVisible>},
      {"SetControlButtonsVisible", &LuaMethodCall<C, &C::SetControlButtonsVisible>},
      {"GetControlButtonsVisible", &LuaMethodCall<C, &C::GetControlButtonsVisible>},
      {"SetGroupButtonsVisible", &LuaMethodCall<C, &C::SetGroupButtonsVisible>},
      {"GetGroupButtonsVisible", &LuaMethodCall<C, &C::GetGroupButtonsVisible>},
      {"SetCommandButtonsVisible", &LuaMethodCall<C, &C::SetCommandButtonsVisible>},
      {"GetCommandButtonsVisible", &LuaMethodCall<C, &C::GetCommandButtonsVisible>},
      {"ToggleControlButtons", &LuaMethodCall<C, &C::ToggleControlButtons>},
      {"ToggleGroupButtons", &LuaMethodCall<C, &C::ToggleGroupButtons>},
      {"ToggleCommandButtons", &LuaMethodCall<C, &C::ToggleCommandButtons>},
      {"Show", &LuaMethodCall<C, &C::Show>},
      {"Hide", &LuaMethodCall<C, &C::Hide>},
      {"Toggle", &LuaMethodCall<C, &C::Toggle>},
      {"Scroll", &LuaMethodCall<C, &C::Scroll>},
      {"ScrollLineUp", &LuaMethodCall<C, &C::ScrollLineUp>},
      {"ScrollLineDown", &LuaMethodCall<C, &C::ScrollLineDown>},
      {"ScrollPageUp", &LuaMethodCall<C, &C::ScrollPageUp>},
      {"ScrollPageDown", &LuaMethodCall<C, &C::ScrollPageDown>},
      {"ScrollToTop", &LuaMethodCall<C, &C::ScrollToTop>},
      {"ScrollToBottom", &LuaMethodCall<C, &C::ScrollToBottom>},
  };
  SetLuaMethodRows(L, methods);
}

} // namespace Ulmara
