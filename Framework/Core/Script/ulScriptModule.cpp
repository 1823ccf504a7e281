/*
 * Owns the script manager, connects it to the script resources, and publishes engine constants to
 * scripts. The constructor fills the system table, so the constants are there before Init runs the
 * system scripts. Functions here that touch Lua tables first make the manager's state current,
 * because table operations act on whichever state is current.
 */
#include "Framework/Core/Script/ulScriptModule.h"

namespace Ulmara {

namespace {

// Screen anchors, frame-rate kinds, volume kinds and language ids.
const SLuaEnumEntry kConstants[] = {
    {"SCR_CENTER", 2048},     {"SCR_LEFT", 1792},       {"SCR_RIGHT", 2304},     {"SCR_TOP", 1792},
    {"SCR_BOTTOM", 2304},     {"SCR_WD", 512},          {"SCR_HT", 512},         {"FPS_LIMIT_HIGH", 0},
    {"FPS_LIMIT_LOW", 1},     {"FPS_LIMIT_CUSTOM", 2},  {"FPS_LIMIT_NONE", 3},   {"MOUNT_DIR", 0},
    {"MOUNT_PKF", 1},         {"MOUNT_PKF_ASYNC", 2},   {"LANG_US", 0},          {"LANG_UK", 1},
    {"LANG_DE", 2},           {"LANG_FR", 3},           {"LANG_CA", 4},          {"LANG_ES", 5},
    {"LANG_LA", 6},           {"LANG_IT", 7},           {"LANG_NL", 8},          {"LANG_RU", 9},
    {"LANG_JP", 10},          {"LANG_PL", 11},          {"LANG_CZ", 12},         {"LANG_SE", 13},
    {"LANG_TR", 14},          {"LANG_PT", 15},          {"LANG_BR", 16},         {"LANG_MS", 17},
    {"LANG_ZH_HANS", 18},     {"LANG_ZH_HANT", 19},     {"LANG_ID", 20},         {"LANG_KO", 21},
    {"LANG_LT", 22},
};

// Each flag is a bit of its own, so scripts can add them: UnmountVolumes with WaitForSave is 5.
const SLuaEnumEntry kStartStateFlags[] = {
    {"None", 0}, {"UnmountVolumes", 1}, {"PreloadResources", 2}, {"WaitForSave", 4}, {"CleanSaveIfNeeded", 8},
};

// The reserved names hold 12 to 14, which keeps Container at 15 and UserObject at 16.
const SLuaEnumEntry kLayoutObjectTypes[] = {
    {"Dummy", 0},      {"Sprite", 1},          {"AnimatedSprite", 2}, {"Scene", 3},       {"Text", 4},
    {"Graph", 5},      {"Effect", 6},          {"Sound", 7},          {"Mask", 8},        {"SpineAnimation", 9},
    {"Script", 10},    {"Xml", 11},            {"Reserved_1", 12},    {"Reserved_2", 13}, {"Reserved_3", 14},
    {"Container", 15}, {"UserObject", 16},
};

const SLuaEnumEntry kTextSourceTypes[] = {{"Plain", 0}, {"Phrase", 1}, {"User", 2}};

// Init runs these in the order listed.
const char* const kSystemScripts[] = {"Script:System.Scripts.Utils", "Script:System.Scripts.Math"};

} // namespace

CScriptModule::CScriptModule() : IModule("ScriptModule", 4, 5), m_pManager(std::make_unique<CScriptManager>())
{
  // The manager only borrows this pointer, so m_resources must stay alive for as long as scripts
  // can be looked up.
  m_pManager->SetResourceSource(&m_resources);
  FillSystemTable();
}

CScriptModule::~CScriptModule() = default;

// Constants become direct fields, so system.LANG_DE is 2, while the enumerations sit one table
// deeper, so system.TextSourceType.User is also 2.
void CScriptModule::FillSystemTable()
{
  for (const SLuaEnumEntry& constant : kConstants)
    SetConstant(constant.szName, constant.iValue);
  m_pManager->AddEnumTable("StartStateFlag", kStartStateFlags);
  m_pManager->AddEnumTable("LayoutObjectType", kLayoutObjectTypes);
  m_pManager->AddEnumTable("TextSourceType", kTextSourceTypes);
}

void CScriptModule::SetConstant(const char* name, int value)
{
  m_pManager->GetState().MakeCurrent();
  m_pManager->GetSystemTable().SetInteger(name, value);
}

// Clears the name in both the globals and the system table, so scripts no longer find it in
// either.
void CScriptModule::RemoveObject(const char* name)
{
  m_pManager->GetState().MakeCurrent();
  m_pManager->GetState().GetGlobals().RemoveField(name);
  m_pManager->GetSystemTable().RemoveField(name);
}

// When the base class fails to initialise, no script runs. System scripts are run with force, so
// one that already ran through ExecuteOnLoad runs again here.
bool CScriptModule::Init()
{
  if (!IModule::Init())
    return false;
  // Content without system scripts runs none.
  for (const char* name : kSystemScripts)
    if (m_resources.HasScriptResource(name))
      m_pManager->RunScriptResource(name, true);
  return true;
}

} // namespace Ulmara
