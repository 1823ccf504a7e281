#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ZarN/ZVFS/ZVFS_Volume.h"

// The read-only file system every run-time file goes through: mounted
// volumes searched from the most recently mounted, open files from two fixed
// pools, and checked reads whose short count is fatal.
namespace Zarn::VirtualFileSystem {

constexpr int kMaxOpenHandles = 16;
constexpr int kMaxFileObjects = 32;

// One open file of a volume.
struct SOpenHandle {
  int id;
  Volume::CBase* volume;
  // As opened, cut to fit: reports of damaged files name them.
  char path[256];
  alignas(8) unsigned char data[kFileDataSize];
  SOpenHandle* next;
  SOpenHandle* prev;
};

// The handle callers hold. It stays valid while its record carries its id.
class CFile {
public:
  // With mustRead set, a count other than size is fatal.
  int Read(void* dst, int size, bool mustRead);
  int32_t ReadInt32();
  int16_t ReadInt16();
  int8_t ReadInt8();
  // A 32-bit IEEE float.
  float ReadFloat();
  // Reads up to a zero byte or the end of the file; keeps at most size - 1
  // characters and always terminates (when size > 0).
  void ReadString(char* buf, unsigned size);
  // A 32-bit compressed length, then that many bytes of one Zstandard frame
  // that must decompress to exactly dstSize bytes.
  void ReadZstdBlock(void* dst, int dstSize);
  // Fatal "End of file" unless at least bytes remain after the position, so
  // counts read from a file can be checked before anything is allocated.
  void RequireLeft(uint64_t bytes);

  int GetSize();
  int Tell();
  bool IsEof();
  void SeekSet(int offset);
  void SeekEnd(int offset);
  void SeekCur(int offset);

  bool IsOpen() const;
  Volume::CBase* GetVolume() const;
  const char* GetVolumeName() const;
  // The path it was opened by; "" once closed.
  const char* GetPath() const;

private:
  friend struct SFilePools;
  SOpenHandle& Handle();

  SOpenHandle* m_handle = nullptr;
  int m_id = 0;
  CFile* m_next = nullptr;
  CFile* m_prev = nullptr;
};

// Null when no volume has the path.
CFile* Open(const char* path);
// Fatal "Failed to open" when no volume has the path.
CFile* OpenOrFail(const char* path);
bool Exists(const char* path);
// Closing a file that is already closed does nothing.
void Close(CFile* file);

// Closes its file when the scope ends, also when a fatal report unwinds.
class CScopedFile {
public:
  explicit CScopedFile(CFile* file) : m_file(file) {}
  ~CScopedFile() { Close(m_file); }
  CScopedFile(const CScopedFile&) = delete;
  CScopedFile& operator=(const CScopedFile&) = delete;

  CFile* operator->() const { return m_file; }
  CFile* Get() const { return m_file; }

private:
  CFile* m_file;
};

// Reads a file outside the volumes into malloc'd memory (the caller frees
// it); fatal when it cannot be opened.
void* LoadWholeFile(const char* path, size_t* size = nullptr);

// Reads a compressed content file (the name with ".z" appended, as stored):
// a 32-bit uncompressed length, then one zlib stream. False when no volume
// has the path; corrupt data is fatal.
bool LoadZFile(const char* path, std::vector<unsigned char>& out);

// Mounts the application's folder as a directory volume. An empty folder is
// the current directory. Relative package paths are found below it.
void MountPackageFolder(const char* folder = "");
// The folder given to MountPackageFolder ("" before).
const char* GetPackageFolder();
// Mounts the engine's own package "VFS/SystemData".
void MountSystemData();
// Closes every open file, unmounts every volume and destroys the
// system-data volume.
void Shutdown();

// How many pool entries are free (for diagnostics and tests).
int CountFreeHandles();
int CountFreeFileObjects();

} // namespace Zarn::VirtualFileSystem
