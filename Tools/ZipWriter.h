#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// PKWARE ZIP archives for content-download fixtures: local headers, the
// entries' data, the central directory and the end record, in that order.
// Names and extra fields are written byte for byte as given, so broken and
// hostile archives can be made as easily as good ones; cutting the result
// at any byte gives a truncated archive.
namespace Tools {

constexpr uint16_t kZipStored = 0;
constexpr uint16_t kZipDeflated = 8;

struct ZipEntry {
  ZipEntry(std::string name, std::string data, uint16_t method = kZipStored, bool sizesAfterData = false,
           std::string extra = {}, bool alreadyPacked = false)
    : name(std::move(name)), data(std::move(data)), method(method), sizesAfterData(sizesAfterData),
      extra(std::move(extra)), alreadyPacked(alreadyPacked)
  {
  }

  std::string name;
  std::string data;
  // Deflated entries are raw deflate streams; any other method's data is
  // written as it is.
  uint16_t method;
  // Zero sizes and CRC in the local header, the real ones in a signed data
  // descriptor after the data.
  bool sizesAfterData;
  std::string extra;
  // The data is written as it is for a deflated entry too (damaged streams).
  bool alreadyPacked;
};

std::vector<uint8_t> MakeZip(const std::vector<ZipEntry>& entries);
bool WriteZipFile(const std::string& path, const std::vector<ZipEntry>& entries, std::string& error);

} // namespace Tools
