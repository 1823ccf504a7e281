// Tutorial completions in the two save tables: the game record's 100
// entries first, then the tutorial record's 1,000.
#include "Src/Tutorials/ovTutorialsManager.h"

#include <span>

#include "Src/Game/ovGameData.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZFatal.h"

namespace Ovenfly {
namespace {

constexpr int32_t kFreeEntry = -1;

STutorialSave* TutorialsProgressFindEntry(std::span<STutorialSave> table, int32_t id)
{
  for (STutorialSave& entry : table)
    if (entry.id == id)
      return &entry;
  return nullptr;
}

std::span<STutorialSave> FirstTable(CGameData* game)
{
  SSaveData* save = game ? game->GetSaveData() : nullptr;
  return save ? std::span<STutorialSave>(save->tutorials) : std::span<STutorialSave>();
}

std::span<STutorialSave> SecondTable(CGameData* game)
{
  STutorialsSaveData* save = game ? game->GetTutorialsSaveData() : nullptr;
  return save ? std::span<STutorialSave>(save->tutorials) : std::span<STutorialSave>();
}

STutorialSave* FindInTables(std::span<STutorialSave> first, std::span<STutorialSave> second, int32_t id)
{
  STutorialSave* entry = TutorialsProgressFindEntry(first, id);
  return entry ? entry : TutorialsProgressFindEntry(second, id);
}

STutorialSave* FindInTables(CGameData* game, int32_t id) { return FindInTables(FirstTable(game), SecondTable(game), id); }

// The entry of the id, else the first free one, says completed; false when
// both tables are full.
bool MarkInTables(std::span<STutorialSave> first, std::span<STutorialSave> second, int32_t id)
{
  STutorialSave* entry = FindInTables(first, second, id);
  if (!entry)
    entry = FindInTables(first, second, kFreeEntry);
  if (!entry)
    return false;
  entry->id = id;
  entry->completed = 1;
  return true;
}

} // namespace

bool CTutorialsManager::IsTutorialCompleted(const char* name) const
{
  const int id = GetTutorialID(name);
  // A name without an id would match the first free entry.
  if (id == kFreeEntry)
    return false;
  const STutorialSave* entry = FindInTables(m_pGameData, id);
  return entry && entry->completed != 0;
}

void CTutorialsManager::SaveAsCompletedTutorial()
{
  if (m_iRunning < 0)
    return;
  CTutorialScript& entry = m_lstTutorials[size_t(m_iRunning)];
  entry.completed = true;
  MarkCompletedInSave(entry.name.c_str());
}

void CTutorialsManager::SetTutorialCompleted(const char* name)
{
  if (CTutorialScript* entry = FindTutorial(name))
    entry->completed = true;
  MarkCompletedInSave(name);
}

void CTutorialsManager::MarkCompletedInSave(const char* name)
{
  ZARN_CHECK(m_pGameData && m_pGameData->GetSaveModule(), "GetSaveModule(): return NULL");
  const int id = GetTutorialID(name);
  // Writing the free id would fill free entries that every unknown name then
  // reads as its own.
  if (id == kFreeEntry)
    return;
  if (!MarkInTables(FirstTable(m_pGameData), SecondTable(m_pGameData), id))
    return;
  // A level that is left or played again puts its level-start record back,
  // first table included: a tutorial finished in it must stay finished.
  if (SSaveData* levelStart = m_pGameData->GetLevelStartRecord())
    MarkInTables(levelStart->tutorials, SecondTable(m_pGameData), id);
  m_pGameData->SetSaveDirty();
}

} // namespace Ovenfly
