#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ZarN/ZVFS/ZVFS_PkfIndex.h"

namespace Tools {

// Builds a PKF package: the index "<base>.PK2" and the data parts
// "<base>.P00" and on, every part but the last exactly 1 GiB. Gaps left by
// SkipTo stay holes in the part files, so large layouts cost no disk space.
class PkfWriter {
public:
  explicit PkfWriter(uint16_t version = Zarn::VirtualFileSystem::kPkfVersionBase128);

  // Stored by the versions that have a reserved word (0x0102 and later).
  void SetReserved(uint32_t reserved) { m_reserved = reserved; }

  // Names may use '/' or '\\'; letters are stored upper case. False with a
  // message for a name the engine could not find again.
  bool AddFile(const std::string& name, std::vector<uint8_t> data, std::string& error);
  // The contents are read from sourcePath when the package is written.
  bool AddFileFromDisk(const std::string& name, const std::string& sourcePath, std::string& error);
  // The next file's data starts at this offset of the concatenated parts.
  bool SkipTo(uint64_t offset, std::string& error);

  bool Write(const std::string& basePath, std::string& error) const;

  size_t GetFileCount() const { return m_files.size(); }
  uint64_t GetDataSize() const { return m_dataSize; }

private:
  struct SFile {
    std::string mappedName; // upper case, '\\' separators, dot kept
    std::string extension;  // after the last dot; empty without one
    bool hasExtension;
    uint64_t offset;
    uint64_t size;
    std::vector<uint8_t> data;
    std::string sourcePath;
  };

  bool AddEntry(const std::string& name, SFile file, std::string& error);
  std::vector<uint8_t> BuildIndex(int partCount, std::string& error) const;
  bool WriteParts(const std::string& basePath, int partCount, std::string& error) const;

  uint16_t m_version;
  uint32_t m_reserved = 0xFFFFFFFFu;
  uint64_t m_dataSize = 0;
  std::vector<SFile> m_files;
};

} // namespace Tools
