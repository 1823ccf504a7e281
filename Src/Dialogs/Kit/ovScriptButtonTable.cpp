/*
 * Publishes a dialog's controls to the scripts as a global table of integers by key.
 */
#include "Src/Dialogs/Kit/ovScriptButtonTable.h"

#include "Framework/Core/Script/ulScriptModule.h"

namespace Ovenfly {

void PublishScriptButtonTable(const char* tableName, std::initializer_list<SScriptButton> buttons)
{
  if (!Ulmara::g_pScriptModule || !tableName)
    return;
  Ulmara::CLuaState& state = Ulmara::g_pScriptModule->GetManager().GetState();
  // The table below is constructed without naming a state, so this one must be current first.
  state.MakeCurrent();
  Ulmara::CLuaTable table;
  state.GetGlobals().SetValue(tableName, table);
  for (const SScriptButton& button : buttons)
    table.SetInteger(button.key, button.value);
}

} // namespace Ovenfly
