/*
 * Reads block-compressed textures together with their stored mip levels. ReadDXTN takes the
 * header, checks each level's pitch and size against DxtnRowPitch and DxtnLevelSize, then inflates
 * the kept levels into one buffer that the level entries point into. CreatedLevelCount tells how
 * many of those levels are large enough to use.
 */
#include "ZarN/VideoMemory/ZVM_DXTN.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include <algorithm>
#include <memory>

namespace Zarn::VideoMemory {

int CDataDXTN::CreatedLevelCount() const
{
  int count = levelCount;
  const int smaller = std::min(width, height);
  // With 64 x 16 and 5 levels, 16 >> 3 is 2 but 16 >> 2 is 4, so 3 remain. The first level stays,
  // however small.
  while (count > 1 && (smaller >> (count - 1)) < 4)
    --count;
  return count;
}

uint32_t DxtnRowPitch(bool bc1, int w)
{
  // Partial blocks count whole: width 5 takes 2 blocks, 16 bytes in BC1.
  return static_cast<uint32_t>((std::max(w, 1) + 3) / 4) * (bc1 ? 8 : 16);
}

uint32_t DxtnLevelSize(bool bc1, int w, int h)
{
  return DxtnRowPitch(bc1, w) * static_cast<uint32_t>((std::max(h, 1) + 3) / 4);
}

CDataDXTN* ReadDXTN(int, VirtualFileSystem::CFile* file, bool mipmaps)
{
  auto readU16 = [file] { return static_cast<int>(static_cast<uint16_t>(file->ReadInt16())); };
  readU16();
  auto out = std::make_unique<CDataDXTN>();
  out->width = readU16();
  out->height = readU16();
  out->imageWidth = readU16();
  out->imageHeight = readU16();
  const uint8_t blockFormat = static_cast<uint8_t>(file->ReadInt8());
  const int stored = static_cast<uint8_t>(file->ReadInt8());
  out->bc1 = blockFormat <= 1;
  // The levels come from the file: the mipmap flag (generate them) stays 0.

  // Every level must have exactly the pitch and size its dimensions call
  // for, so the texture upload never reads past the data.
  const char* volume = file->GetVolumeName();
  if (out->width == 0 || out->height == 0 || out->width > 16384 || out->height > 16384 || out->imageWidth > out->width ||
      out->imageHeight > out->height || stored == 0 || stored > 16)
    ZARN_FATAL("Corrupt DXTN data on \"%s://%s\"", volume, file->GetPath());
  std::vector<std::pair<uint32_t, uint32_t>> pairs(static_cast<size_t>(stored));
  // All stored pairs are read even if one level is kept, because the compressed stream starts
  // after the last pair.
  for (int i = 0; i < stored; ++i) {
    pairs[i].first = static_cast<uint32_t>(file->ReadInt32());
    pairs[i].second = static_cast<uint32_t>(file->ReadInt32());
    const int w = std::max(out->width >> i, 1);
    const int h = std::max(out->height >> i, 1);
    if (pairs[i].first != DxtnRowPitch(out->bc1, w) || pairs[i].second != DxtnLevelSize(out->bc1, w, h))
      ZARN_FATAL("Corrupt DXTN data on \"%s://%s\"", volume, file->GetPath());
  }

  out->levelCount = mipmaps ? stored : 1;
  size_t total = 0;
  for (int i = 0; i < out->levelCount; ++i)
    total += pairs[i].second;
  // Bounds the allocation by what the rest of the file could inflate to.
  const int64_t left = static_cast<int64_t>(file->GetSize()) - file->Tell();
  if (left < 0 || total > VirtualFileSystem::MostInflatedFrom(static_cast<uint64_t>(left)))
    ZARN_FATAL("Corrupt DXTN data on \"%s://%s\"", volume, file->GetPath());
  out->data.resize(total);
  VirtualFileSystem::CInflateReader stream(file);
  stream.Read(out->data.data(), static_cast<int>(total));
  size_t at = 0;
  for (int i = 0; i < out->levelCount; ++i) {
    // Points into out->data, so that vector must not be resized from here on.
    out->levels.push_back({out->data.data() + at, pairs[i].first, pairs[i].second});
    at += pairs[i].second;
  }
  return out.release();
}

} // namespace Zarn::VideoMemory
