#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Platform/System/CriticalSection.h"
#include "ZarN/ZVFS/ZVFS_PkfIndex.h"
#include "ZarN/ZVFS/ZVFS_Volume.h"

namespace Zarn::VirtualFileSystem::Volume {

// A package volume without its storage: holds the index, finds names and
// splits reads into chunks that each lie inside one data part.
class CPkf : public CBase {
public:
  bool Open(const char* path, void* fileData) override;
  void Close(void* fileData) override;
  int Read(void* fileData, void* dst, int size) override;
  int GetSize(void* fileData) override;
  int Tell(void* fileData) override;
  bool IsEof(void* fileData) override;
  void SeekSet(void* fileData, int offset) override;
  void SeekEnd(void* fileData, int offset) override;
  void SeekCur(void* fileData, int offset) override;

  const SPkfIndex& GetIndex() const { return m_index; }

protected:
  // Takes the malloc'd index bytes.
  void SetIndex(void* bytes, size_t size, const char* name);
  // Reads length bytes at offset of one data part; a short read is fatal.
  virtual void ReadChunk(int part, uint64_t offset, void* dst, uint64_t length) = 0;

private:
  struct SFree {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<void, SFree> m_indexBytes;
  SPkfIndex m_index;
};

// Package data parts read with the C runtime; the part files stay open for
// the volume's life and are shared by every open file under one lock.
class CFopenPkf : public CPkf {
public:
  ~CFopenPkf() override;

protected:
  // Loads "<basePath>.PK2" and opens the parts "<basePath>.P00" and on.
  void OpenPackage(const std::string& basePath, const char* name);
  void ReadChunk(int part, uint64_t offset, void* dst, uint64_t length) override;

private:
  std::vector<std::FILE*> m_parts;
  Platform::System::CriticalSection m_lock;
};

// The application's package volume, named "Win8PKF(<path>)" with the path as
// given. A relative path is found below the package folder.
class CVolumePkf_Win8 : public CFopenPkf {
public:
  explicit CVolumePkf_Win8(const char* basePath);
  const char* GetName() const override { return m_name.c_str(); }

private:
  std::string m_name;
};

} // namespace Zarn::VirtualFileSystem::Volume
