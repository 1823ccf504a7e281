#include "ZarN/VideoMemory/ZVM_MPT.h"

#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <cstring>

namespace Zarn::VideoMemory {

namespace {

// The width and height of a raw entry; the buffer they describe must be one
// a texture can have.
void ReadRawSize(VirtualFileSystem::CFile* file, int32_t& w, int32_t& h)
{
  w = file->ReadInt32();
  h = file->ReadInt32();
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384)
    ZARN_FATAL("Corrupt MPT entry on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
}

// Undoes the delta coding: each byte was stored as its difference from the
// byte four places before, across row ends.
CData* Undelta(PixelBuffer pixels, int32_t w, int32_t h, bool mipmapFlag)
{
  uint8_t* p = pixels.get();
  const size_t size = static_cast<size_t>(w) * h * 4;
  for (size_t i = 4; i < size; ++i)
    p[i] = static_cast<uint8_t>(p[i] + p[i - 4]);
  return new CDataRGBA(pixels.release(), true, w, h, w, h, mipmapFlag);
}

CData* ReadDCTZEntry(int, VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  return DecodeDCTZ(file, mipmapFlag);
}

CData* ReadRGBZ(int, VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  int32_t w, h;
  ReadRawSize(file, w, h);
  const int64_t left = static_cast<int64_t>(file->GetSize()) - file->Tell();
  if (left < 0 || static_cast<uint64_t>(w) * h * 4 > VirtualFileSystem::MostInflatedFrom(static_cast<uint64_t>(left)))
    ZARN_FATAL("Corrupt MPT entry on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  PixelBuffer pixels = AllocPixels(static_cast<size_t>(w) * h * 4);
  VirtualFileSystem::CInflateReader stream(file);
  stream.Read(pixels.get(), w * h * 4);
  return Undelta(std::move(pixels), w, h, mipmapFlag);
}

CData* ReadRGBS(int, VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  int32_t w, h;
  ReadRawSize(file, w, h);
  // A Zstandard block yields at most 128 kB, and takes at least four bytes
  // (a repeated byte): a larger claim is corrupt.
  const int64_t left = static_cast<int64_t>(file->GetSize()) - file->Tell();
  if (left < 0 || static_cast<uint64_t>(w) * h * 4 > static_cast<uint64_t>(left) * 32768 + 64)
    ZARN_FATAL("Corrupt MPT entry on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  PixelBuffer pixels = AllocPixels(static_cast<size_t>(w) * h * 4);
  file->ReadZstdBlock(pixels.get(), w * h * 4);
  return Undelta(std::move(pixels), w, h, mipmapFlag);
}

CData* ReadRGBA(int version, VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  int32_t w, h;
  ReadRawSize(file, w, h);
  if (version == kMptVersion101)
    file->ReadInt32();
  const int64_t bytes = static_cast<int64_t>(w) * h * 4;
  if (bytes > static_cast<int64_t>(file->GetSize()) - file->Tell())
    ZARN_FATAL("End of file on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  PixelBuffer pixels = AllocPixels(static_cast<size_t>(bytes));
  file->Read(pixels.get(), static_cast<int>(bytes), true);
  return new CDataRGBA(pixels.release(), true, w, h, w, h, mipmapFlag);
}

CData* ReadDXTNEntry(int version, VirtualFileSystem::CFile* file, bool mipmapFlag)
{
  return ReadDXTN(version, file, mipmapFlag);
}

struct SEntryKind {
  char tag[4];
  MptEntryReader read;
};

const SEntryKind kEntryKinds[] = {
    {{'D', 'C', 'T', 'Z'}, ReadDCTZEntry},
    {{'R', 'G', 'B', 'Z'}, ReadRGBZ},
    {{'R', 'G', 'B', 'S'}, ReadRGBS},
    {{'R', 'G', 'B', 'A'}, ReadRGBA},
    {{'D', 'X', 'T', 'N'}, ReadDXTNEntry},
};

} // namespace

MptEntryReader FindMptReader(const char tag[4])
{
  for (const SEntryKind& kind : kEntryKinds)
    if (!std::memcmp(kind.tag, tag, 4))
      return kind.read;
  return nullptr;
}

CData* CDataLoaderMPT::Load(const char* path, bool mipmapFlag)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::Open(path);
  if (!file)
    return nullptr;
  VirtualFileSystem::CScopedFile closer(file);

  char magic[4];
  file->Read(magic, 4, true);
  if (std::memcmp(magic, "MPT ", 4))
    ZARN_FATAL("Not a MPT\n");
  const uint16_t version = static_cast<uint16_t>(file->ReadInt16());
  if (version < kMptVersion100 || version > kMptVersion101)
    ZARN_FATAL("Unsupported version");

  const int count = static_cast<uint16_t>(file->ReadInt16());
  for (int i = 0; i < count; ++i) {
    char tag[4];
    file->Read(tag, 4, true);
    const int32_t offset = file->ReadInt32();
    if (MptEntryReader read = FindMptReader(tag)) {
      if (offset < 0 || offset > file->GetSize())
        ZARN_FATAL("Corrupt MPT entry on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
      file->SeekSet(offset);
      return read(version, file, mipmapFlag);
    }
  }
  ZARN_FATAL("No supported formats found in %s", path);
}

} // namespace Zarn::VideoMemory
