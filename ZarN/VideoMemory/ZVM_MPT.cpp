#include "ZarN/VideoMemory/ZVM_MPT.h"

#include "ZarN/VideoMemory/ZVM_DXTN.h"
#include "ZarN/VideoMemory/ZVM_DecodeDCTZ.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Undoes the delta coding (each byte was stored as its difference from the
// byte four places before, across row ends) of the packed rows at `packed`,
// writing them StoredSize apart from the buffer's start. The packed rows lie
// at the buffer's end, so each row lands at or before where it is read and
// the padding is zeroed behind it. Answers whether every pixel is opaque.
bool UndeltaIntoRows(uint8_t* buffer, const uint8_t* packed, int32_t w, int32_t h, size_t pitch, size_t total)
{
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  uint32_t carry = 0, all = 0xFFFFFFFFu;
#if defined(__SSE2__)
  __m128i carry4 = _mm_setzero_si128(), all4 = _mm_set1_epi32(-1);
#endif
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* in = packed + y * rowBytes;
    uint8_t* out = buffer + y * pitch;
    int32_t x = 0;
#if defined(__SSE2__)
    carry4 = _mm_set1_epi32(static_cast<int>(carry));
    for (; x + 4 <= w; x += 4) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
      v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
      v = _mm_add_epi8(v, carry4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), v);
      carry4 = _mm_shuffle_epi32(v, 0xFF);
      all4 = _mm_and_si128(all4, v);
    }
    carry = static_cast<uint32_t>(_mm_cvtsi128_si32(carry4));
#endif
    for (; x < w; ++x) {
      uint32_t v;
      std::memcpy(&v, in + x * 4, 4);
      // Four byte-wise additions modulo 256 in one word.
      v = ((v & 0x7F7F7F7Fu) + (carry & 0x7F7F7F7Fu)) ^ ((v ^ carry) & 0x80808080u);
      std::memcpy(out + x * 4, &v, 4);
      carry = v;
      all &= v;
    }
    std::memset(out + rowBytes, 0, pitch - rowBytes);
  }
  std::memset(buffer + h * pitch, 0, total - h * pitch);
#if defined(__SSE2__)
  alignas(16) uint32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), all4);
  all &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
  return (all & 0xFF000000u) == 0xFF000000u;
}

// A delta-coded raw entry: `fill` writes its packed rows, which are then
// spread into the texture's own storage, its opacity found on the way.
template <typename Fill>
CData* ReadDeltaCoded(int32_t w, int32_t h, bool mipmapFlag, Fill fill)
{
  PixelBuffer pixels = AllocPaddedPixels(w, h, mipmapFlag);
  const size_t pitch = static_cast<size_t>(StoredSize(w, mipmapFlag)) * 4;
  const size_t total = pitch * static_cast<size_t>(StoredSize(h, mipmapFlag));
  const size_t packedBytes = static_cast<size_t>(w) * h * 4;
  uint8_t* packed = pixels.get() + (total - packedBytes);
  fill(packed, static_cast<int>(packedBytes));
  const bool opaque = UndeltaIntoRows(pixels.get(), packed, w, h, pitch, total);
  auto* data = new CDataRGBA(std::move(pixels), w, h, mipmapFlag);
  if (opaque)
    data->MarkPictureOpaque();
  return data;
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
  return ReadDeltaCoded(w, h, mipmapFlag, [file](uint8_t* packed, int size) {
    VirtualFileSystem::CInflateReader stream(file);
    stream.Read(packed, size);
  });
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
  return ReadDeltaCoded(w, h, mipmapFlag,
                        [file](uint8_t* packed, int size) { file->ReadZstdBlock(packed, size); });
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
