/*
 * Registers the two persistent records with the save module and deals with save files whose size
 * does not match. On a mismatch the converter finds the record by its data block, copies its slot
 * files aside and fills the block with defaults, converting none of the old bytes.
 */
#include "Src/Save/ovSaveKeeper.h"

#include "Framework/Core/Saves/ulSaveModule.h"
#include "Platform/System/Log.h"
#include "Src/Save/ovSaveData.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace Ovenfly {

int KeepSaveFilesAside(Ulmara::CSaveModule& module, const std::string& name, const char* reason)
{
  Ulmara::SSaveRecord* record = module.FindRecord(name);
  if (!record || !record->entry)
    return 0;
  namespace fs = std::filesystem;
  // One stamp serves both slots, so copies from the same call share a suffix. It counts whole
  // seconds: a second call within that second overwrites the first copies.
  const std::string stamp = std::to_string(static_cast<long long>(std::time(nullptr)));
  int kept = 0;
  for (int slot = 0; slot < 2; ++slot) {
    const fs::path file = CZarnSave::GetSlotPath(record->entry, slot);
    // The error code overloads report failure without throwing, so a missing or uncopyable slot is
    // skipped and the other is still tried.
    std::error_code error;
    if (!fs::is_regular_file(file, error))
      continue;
    const fs::path copy = file.string() + ".rejected-" + stamp;
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing, error);
    if (error) {
      Platform::System::LogTagged("SaveFiles", "%s: cannot keep %s aside: %s", reason, file.c_str(),
                                  error.message().c_str());
      continue;
    }
    Platform::System::LogTagged("SaveFiles", "%s: %s kept aside as %s", reason, file.c_str(), copy.c_str());
    ++kept;
  }
  return kept;
}

void CSaveSizeConverter::Convert(void* dst, int dstSize, const void*, int srcSize)
{
  // The record whose block this is; the module keeps one block per record.
  for (const char* name : {kSaveDataName, kTutorialsSaveDataName}) {
    // Convert receives no record name, so the block's address identifies the record.
    Ulmara::SSaveRecord* record = m_pModule ? m_pModule->FindRecord(name) : nullptr;
    if (!record || record->data != dst)
      continue;
    const std::string reason = "save file of " + std::to_string(srcSize) + " bytes, " + std::to_string(dstSize) +
                               " expected; starting from the defaults";
    KeepSaveFilesAside(*m_pModule, name, reason.c_str());
    if (record->initialiser)
      record->initialiser->Init();
    // A record without an initialiser also ends here, with its files kept and its block untouched.
    return;
  }
  Platform::System::LogTagged("SaveFiles", "save file of %d bytes, %d expected, for an unknown record; ignored",
                              srcSize, dstSize);
}

void RegisterSaveRecords(Ulmara::CSaveModule& module)
{
  module.RegisterRecord(kSaveDataName, int(kSaveDataSize), new CDataIniter());
  module.RegisterRecord(kTutorialsSaveDataName, int(kTutorialsSaveDataSize), new CTutorialsDataIniter());
  module.SetConverter(new CSaveSizeConverter(&module));
}

} // namespace Ovenfly
