#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Platform/System/DataFolder.h"
#include "Platform/System/LocalSettings.h"

// The local settings file ("local-settings" in the data folder): values read
// by key, then one changed and one removed, which rewrites the file from what
// was read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool folderSet = (Platform::System::SetDataFolder(Fuzz::FolderOnDisk()), true);
  (void)folderSet;
  Fuzz::PutFile("local-settings", data, size);
  for (const char* key : {"LastOfferPopupShownPriority", "Language", "", "a\tb"})
    Platform::System::ReadLocalValue(key);
  Platform::System::StoreLocalValue("Language", "de\\n\t");
  Platform::System::RemoveLocalValue("LastOfferPopupShownPriority");
  return 0;
}
