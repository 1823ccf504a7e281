#pragma once
#include "ZarN/VideoMemory/ZVM_Loader.h"

#include <cstdint>

namespace Zarn::VirtualFileSystem {
class CFile;
}

namespace Zarn::VideoMemory {

constexpr uint16_t kMptVersion100 = 0x100;
constexpr uint16_t kMptVersion101 = 0x101;

// The container that holds one picture in several encodings; the first entry
// whose encoding is known is read.
class CDataLoaderMPT : public CDataLoader {
public:
  CDataLoaderMPT() : CDataLoader("MPT") {}
  CData* Load(const char* path, bool mipmapFlag) override;
};

// Reads one entry's data at the file's position.
using MptEntryReader = CData* (*)(int containerVersion, VirtualFileSystem::CFile* file,
                                   bool mipmapFlag);

// The reader for a 4-byte tag, or null when the tag is not known.
MptEntryReader FindMptReader(const char tag[4]);

} // namespace Zarn::VideoMemory
