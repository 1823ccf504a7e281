#include "Tests/Fuzz/Support/FuzzInput.h"

#include "Platform/Store/LocalStore.h"
#include "Platform/System/DataFolder.h"
#include "Platform/System/Log.h"

#include <cstdio>
#include <string>

// The local store's open purchases ("store-purchases" in the data folder),
// read as a store starting up reads them. A file it cannot read is kept
// aside, and that copy is removed again; the line saying so is dropped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool folderSet = [] {
    Platform::System::SetDataFolder(Fuzz::FolderOnDisk());
    Platform::System::SetLogSink([](const char*) {});
    return true;
  }();
  (void)folderSet;
  Fuzz::PutFile("store-purchases", data, size);
  Platform::Store::LocalStore::ReadOpenPurchases();
  std::remove((Fuzz::FolderOnDisk() + "store-purchases.damaged").c_str());
  return 0;
}
