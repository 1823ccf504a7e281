/*
 * Builds a ZIP archive in memory in two passes over the entries and can write it to a path. The
 * first pass writes each local header with its data and notes the CRC, packed size and offset; the
 * second repeats them in the central directory. The notes are matched to the entries by index, so
 * both passes must go in the same order.
 */
#include "Tools/ZipWriter.h"

#include "Tools/ByteOut.h"
#include "Tools/ZWriter.h"

#include <zlib.h>

namespace Tools {

namespace {

// Stored and deflated entries need version 2.0 to extract.
constexpr uint16_t kZipVersion = 20;
// Flag bit 3 tells a reader that the local header's CRC and sizes are zero and follow the data.
constexpr uint16_t kSizesAfterDataFlag = 1u << 3;

struct WrittenEntry {
  uint32_t crc;
  uint32_t packedSize;
  uint32_t localOffset;
};

} // namespace

std::vector<uint8_t> MakeZip(const std::vector<ZipEntry>& entries)
{
  ByteOut out;
  std::vector<WrittenEntry> written;
  for (const ZipEntry& entry : entries) {
    const std::vector<uint8_t> packed = entry.method == kZipDeflated && !entry.alreadyPacked
                                          ? MakeRawDeflate(entry.data.data(), entry.data.size())
                                          : std::vector<uint8_t>(entry.data.begin(), entry.data.end());
    // The offset is taken before the header is written, so it points at this entry's local
    // signature.
    const WrittenEntry facts{
      static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), uInt(entry.data.size()))),
      static_cast<uint32_t>(packed.size()), static_cast<uint32_t>(out.Size())};
    written.push_back(facts);
    const bool inHeader = !entry.sizesAfterData;
    out.U32(0x04034b50);
    out.U16(kZipVersion);
    out.U16(inHeader ? 0 : kSizesAfterDataFlag);
    out.U16(entry.method);
    out.U32(0); // time and date
    out.U32(inHeader ? facts.crc : 0);
    out.U32(inHeader ? facts.packedSize : 0);
    out.U32(inHeader ? uint32_t(entry.data.size()) : 0);
    out.U16(uint16_t(entry.name.size()));
    out.U16(uint16_t(entry.extra.size()));
    out.Raw(entry.name.data(), entry.name.size());
    out.Raw(entry.extra.data(), entry.extra.size());
    out.Bytes(packed);
    if (!inHeader) {
      out.U32(0x08074b50);
      out.U32(facts.crc);
      out.U32(facts.packedSize);
      out.U32(uint32_t(entry.data.size()));
    }
  }
  // For one stored entry named "a" with 5 bytes of data and no extra field, this is 30 + 1 + 5 =
  // 36, and the directory takes 46 + 1 = 47 bytes.
  const uint32_t directoryOffset = uint32_t(out.Size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const ZipEntry& entry = entries[i];
    out.U32(0x02014b50);
    out.U16(kZipVersion); // made by
    out.U16(kZipVersion);
    out.U16(entry.sizesAfterData ? kSizesAfterDataFlag : 0);
    out.U16(entry.method);
    out.U32(0);
    // The directory has the real CRC and sizes even for entries whose local header holds zeros.
    out.U32(written[i].crc);
    out.U32(written[i].packedSize);
    out.U32(uint32_t(entry.data.size()));
    out.U16(uint16_t(entry.name.size()));
    out.U16(uint16_t(entry.extra.size()));
    out.U16(0); // comment
    out.U16(0); // disk
    out.U16(0); // internal attributes
    out.U32(0); // external attributes
    out.U32(written[i].localOffset);
    out.Raw(entry.name.data(), entry.name.size());
    out.Raw(entry.extra.data(), entry.extra.size());
  }
  const uint32_t directorySize = uint32_t(out.Size()) - directoryOffset;
  out.U32(0x06054b50);
  out.U16(0);
  out.U16(0);
  // The entry count goes in twice, for this disk and for the whole archive, which are the same
  // here.
  out.U16(uint16_t(entries.size()));
  out.U16(uint16_t(entries.size()));
  out.U32(directorySize);
  out.U32(directoryOffset);
  out.U16(0);
  return std::move(out.Get());
}

bool WriteZipFile(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error)
{
  return WriteFileBytes(path, MakeZip(entries), error);
}

} // namespace Tools
