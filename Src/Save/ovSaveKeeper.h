#pragma once
#include <string>

#include "Framework/Core/Saves/ulDataIniter.h"

namespace Ulmara {
class CSaveModule;
}

// A save file the game cannot use is never simply overwritten: its slot files
// are first copied aside in the save folder, so the player's progress can
// still be recovered by hand.
namespace Ovenfly {

// Copies each slot file of the record that exists to "<file>.rejected-<time>"
// beside it, with a log line; answers how many were kept.
int KeepSaveFilesAside(Ulmara::CSaveModule& module, const std::string& name, const char* reason);

// The converter the game registers with the save module: a save file of
// another size than its record is kept aside, and the record starts from its
// defaults, as after a rejected file.
class CSaveSizeConverter : public Ulmara::ISaveDataConverter {
public:
  explicit CSaveSizeConverter(Ulmara::CSaveModule* module) : m_pModule(module) {}
  void Convert(void* dst, int dstSize, const void* src, int srcSize) override;

private:
  Ulmara::CSaveModule* m_pModule;
};

// Registers the game record and the tutorial record, each filled with its
// defaults at once, and the converter.
void RegisterSaveRecords(Ulmara::CSaveModule& module);

} // namespace Ovenfly
