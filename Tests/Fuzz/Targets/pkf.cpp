#include "Tests/Fuzz/Support/FuzzInput.h"
#include "Tests/Fuzz/Support/PkfParts.h"

#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <memory>
#include <string>

namespace vfs = Zarn::VirtualFileSystem;

// PKF package indexes (".PK2"): the package is mounted as the shell mounts
// content packages, and files are looked up and read through the virtual
// file system. Every data part a package may name exists, so the index is
// what varies.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool partsWritten = [] {
    const std::vector<uint8_t> part = Fuzz::PkfPartBytes();
    for (int i = 0; i < vfs::kPkfMaxParts; ++i) {
      const std::string name = std::string("input.P") + char('0' + i / 10) + char('0' + i % 10);
      Fuzz::PutFile(name.c_str(), part.data(), part.size());
    }
    return true;
  }();
  (void)partsWritten;
  Fuzz::PutFile("input.PK2", data, size);

  std::unique_ptr<vfs::Volume::CVolumePkf_Win8> volume;
  Fuzz::UntilFatal([&] {
    volume = std::make_unique<vfs::Volume::CVolumePkf_Win8>((Fuzz::FolderOnDisk() + "input").c_str());
    volume->Mount();
    for (const char* name : Fuzz::kPkfNames) {
      vfs::CScopedFile file(vfs::Open(name));
      if (!file.Get())
        continue;
      // In pieces: a size the index claims is not memory to set aside.
      uint8_t piece[1024];
      file->SeekEnd(-1);
      file->SeekSet(0);
      while (file->Read(piece, sizeof piece, false) > 0) {
      }
    }
  });
  if (volume && volume->IsMounted())
    volume->Unmount();
  return 0;
}
