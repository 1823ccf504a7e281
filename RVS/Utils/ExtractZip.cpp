/*
 * Unpacks an archive by reading its records one after another from offset 0, not by looking
 * entries up in the central directory. ExtractZip opens and measures the archive; Walk reads each
 * header, has CopyStored or Inflate write the entry and moves the offset past it. One budget is
 * shared by all entries and shrinks with their output. Walk lists the finished files, so that
 * ExtractZip can remove them when a later record fails; the archive is deleted only after a walk
 * that succeeded.
 */
#include "RVS/Utils/ExtractZip.h"

#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace RVS::Utils {
namespace {

// The fixed header and the name must fit in one window, so a name may have at most 1024 - 30 = 994
// bytes.
constexpr size_t kRecordWindow = 1024;
constexpr size_t kChunk = 16384;

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kDescriptorSignature = 0x08074b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kDescriptorSize = 16;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
// Low byte first, whatever the machine's own order: the bytes 50 4b 03 04 give 0x04034b50.
uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16; }

bool SeekTo(std::FILE* file, uint64_t offset) { return fseeko(file, off_t(offset), SEEK_SET) == 0; }

// Only a relative name without parent-folder parts stays inside the target.
bool StaysInside(const std::string& name)
{
  if (name.empty() || name.find('\0') != std::string::npos || name.front() == '/' || name.front() == '\\')
    return false;
  size_t start = 0;
  // Compares whole parts between slashes of either kind: "a/../b" is refused for its middle part,
  // while "a..b" is one part and passes.
  while (start <= name.size()) {
    const size_t end = std::min(name.find_first_of("/\\", start), name.size());
    if (name.compare(start, end - start, "..") == 0)
      return false;
    start = end + 1;
  }
  return true;
}

// budget: the bytes the archive may still unpack to, lessened by what is
// written.
int CopyStored(std::FILE* in, uint64_t start, uint64_t size, std::FILE* out, uint64_t& budget)
{
  // The size is known beforehand, so an entry that is too large is refused before a byte is
  // written.
  if (size > budget)
    return kExtractTooLarge;
  budget -= size;
  if (!SeekTo(in, start))
    return kExtractBadEntryData;
  std::vector<uint8_t> chunk(kChunk);
  while (size > 0) {
    // The smaller of the two sizes keeps the last read from running into the next record.
    const size_t got = std::fread(chunk.data(), 1, size_t(std::min<uint64_t>(size, kChunk)), in);
    if (got == 0 || std::fwrite(chunk.data(), 1, got, out) != got)
      return kExtractBadEntryData;
    size -= got;
  }
  return kExtractDone;
}

// consumed: the compressed bytes the stream took, so that entries whose
// sizes stand only in a trailing data descriptor are passed correctly.
int Inflate(std::FILE* in, uint64_t start, std::FILE* out, uint64_t& consumed, uint64_t& budget)
{
  if (!SeekTo(in, start))
    return kExtractBadEntryData;
  z_stream stream{};
  // Negative window bits select a raw deflate stream, since ZIP entries carry no zlib header.
  if (inflateInit2(&stream, -15) != Z_OK)
    return kExtractBadEntryData;
  std::vector<uint8_t> input(kChunk);
  std::vector<uint8_t> output(kChunk);
  int result = kExtractBadEntryData;
  for (;;) {
    // Input is refilled only when used up, because one input chunk can fill the output buffer many
    // times.
    if (stream.avail_in == 0) {
      const size_t got = std::fread(input.data(), 1, input.size(), in);
      // The file ended before the stream did, so the result stays kExtractBadEntryData.
      if (got == 0)
        break;
      stream.next_in = input.data();
      stream.avail_in = uInt(got);
    }
    stream.next_out = output.data();
    stream.avail_out = uInt(output.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR with no input left only means that more is needed, and the next pass reads it.
    if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && stream.avail_in == 0))
      break;
    const size_t produced = output.size() - stream.avail_out;
    // Tested before the write, so the output on disk stays within the budget.
    if (produced > budget) {
      result = kExtractTooLarge;
      break;
    }
    budget -= produced;
    if (std::fwrite(output.data(), 1, produced, out) != produced) {
      result = kExtractShortWrite;
      break;
    }
    if (status == Z_STREAM_END) {
      // total_in leaves out bytes that were read ahead but belong to the next record; the file
      // position would count them.
      consumed = stream.total_in;
      result = kExtractDone;
      break;
    }
  }
  inflateEnd(&stream);
  return result;
}

int Walk(const Object& object, std::FILE* in, uint64_t size, const std::string& local, const std::string& archivePath,
         const std::string& targetFolder, uint64_t budget, std::vector<std::string>& written);

} // namespace

int ExtractZip(const Object& object, const std::string& archivePath, const std::string& targetFolder,
               unsigned long long unpackedLimit)
{
  // Without utilities the prefix is empty and the paths are used as given.
  const std::string local = object.GetUtils() ? object.GetUtils()->GetLocalFolder() : std::string();
  const std::string archive = local + archivePath;
  File in(std::fopen(archive.c_str(), "rb"));
  if (!in || fseeko(in.get(), 0, SEEK_END) != 0)
    return kExtractCannotOpen;
  const off_t end = ftello(in.get());
  if (end < 0)
    return kExtractCannotOpen;
  const uint64_t size = uint64_t(end);

  // What a failed archive wrote is removed with it: a half-unpacked archive
  // could pair new files with old ones.
  std::vector<std::string> written;
  const int result = Walk(object, in.get(), size, local, archivePath, targetFolder, unpackedLimit, written);
  if (result != kExtractDone) {
    for (const std::string& path : written)
      std::remove(path.c_str());
    return result;
  }
  // The archive is closed before it is removed, as some systems refuse to delete an open file.
  in.reset();
  if (std::remove(archive.c_str()) != 0)
    return kExtractCannotDelete;
  return written.empty() ? kExtractUnknownRecord : kExtractDone;
}

namespace {

int Walk(const Object& object, std::FILE* in, uint64_t size, const std::string& local, const std::string& archivePath,
         const std::string& targetFolder, uint64_t budget, std::vector<std::string>& written)
{
  uint64_t offset = 0;
  uint8_t window[kRecordWindow];
  while (offset < size) {
    // A read near the end of the file can be short; the zeros keep the previous record's bytes out
    // of the header fields.
    std::memset(window, 0, sizeof window);
    const size_t got = SeekTo(in, offset) ? std::fread(window, 1, sizeof window, in) : 0;
    if (got == 0)
      return kExtractCannotRead;
    const uint32_t signature = Le32(window);
    if (signature == kCentralHeaderSignature) {
      // The three lengths are those of the name, the extra field and the comment: a name of 5
      // bytes without the others moves the offset by 46 + 5 = 51.
      offset += kCentralHeaderSize + Le16(window + 28) + Le16(window + 30) + Le16(window + 32);
      continue;
    }
    if (signature == kDescriptorSignature) {
      offset += kDescriptorSize;
      continue;
    }
    if (signature == kEndSignature)
      break;
    if (signature != kLocalHeaderSignature)
      return kExtractUnknownRecord;

    const size_t nameLength = Le16(window + 26);
    // A name that would fit the window but was not read in full means a cut-off file; a name too
    // long for the window is refused below.
    if (kLocalHeaderSize + nameLength <= sizeof window && got < kLocalHeaderSize + nameLength)
      return kExtractCannotRead;
    const std::string name(reinterpret_cast<const char*>(window) + kLocalHeaderSize,
                           std::min(nameLength, sizeof window - kLocalHeaderSize));
    // The name was cut to the window, so a differing length shows that it was too long.
    if (name.size() != nameLength || !StaysInside(name)) {
      LogThrough(object, kWarning, "ExtractZip('<green>%s</>', '<red>refused entry name</>')", archivePath.c_str());
      return kExtractCannotCreate;
    }
    const uint16_t method = Le16(window + 8);
    if (method != kStored && method != kDeflated)
      return kExtractBadEntryData;
    // Data follows the name and the local header's own extra field: at offset 0, a 5-byte name and
    // no extra field put it at 35.
    const uint64_t dataStart = offset + kLocalHeaderSize + nameLength + Le16(window + 28);
    const std::string outPath = local + targetFolder + "/" + name;
    File out(std::fopen(outPath.c_str(), "wb"));
    if (!out)
      return kExtractCannotCreate;
    int result;
    if (method == kStored) {
      const uint32_t packedSize = Le32(window + 18);
      result = CopyStored(in, dataStart, packedSize, out.get(), budget);
      // A stored entry has no end mark of its own, so the header's size moves the offset; a
      // deflated one is passed by the bytes its stream took.
      offset = dataStart + packedSize;
    } else {
      uint64_t consumed = 0;
      result = Inflate(in, dataStart, out.get(), consumed, budget);
      offset = dataStart + consumed;
    }
    // What the close flushes can still fall short.
    if (std::fclose(out.release()) != 0 && result == kExtractDone)
      result = method == kStored ? kExtractBadEntryData : kExtractShortWrite;
    if (result == kExtractTooLarge)
      LogThrough(object, kWarning, "ExtractZip('<green>%s</>', '<red>unpacks past its bound</>')", archivePath.c_str());
    if (result != kExtractDone) {
      // Half an entry is no content.
      std::remove(outPath.c_str());
      return result;
    }
    // Listed only once closed without error; a failed entry has already been removed above.
    written.push_back(outPath);
  }
  return kExtractDone;
}

} // namespace

} // namespace RVS::Utils
