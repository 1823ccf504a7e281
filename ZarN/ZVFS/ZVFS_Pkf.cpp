/*
 * Reads files out of a package made of one index and one or more numbered parts, treated as a
 * single run of bytes. Open looks the path up in the index and stores its absolute range in the
 * caller's data block. Read cuts a request at part borders and hands the pieces to ReadChunk,
 * which does the disk access. Several open files share the same part streams, so each keeps its
 * own position and the streams are locked during a read.
 */
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <algorithm>
#include <cstring>

namespace Zarn::VirtualFileSystem::Volume {

namespace {

// Absolute offsets in the concatenated parts.
struct SPkfFile {
  uint64_t start;
  uint64_t position;
  uint64_t end;
};
static_assert(sizeof(SPkfFile) <= kFileDataSize);

SPkfFile& PkfData(void* fileData) { return *static_cast<SPkfFile*>(fileData); }

void SeekTo(SPkfFile& file, int64_t base, int offset)
{
  // Clamps to the file's own range, so a seek cannot reach a neighbour. For a range of 100 to 150,
  // SeekSet(80) lands on 150 and SeekEnd(-10) on 140.
  const int64_t target = base + offset;
  file.position = static_cast<uint64_t>(
      std::clamp<int64_t>(target, static_cast<int64_t>(file.start), static_cast<int64_t>(file.end)));
}

constexpr int kMaxChunks = 10;

} // namespace

// ---------------------------------------------------------------------------
// CPkf

void CPkf::SetIndex(void* bytes, size_t size, const char* name)
{
  // Ownership passes to this object before parsing starts, so the caller must not free the bytes.
  m_indexBytes.reset(bytes);
  m_index = {};
  m_index.name = name;
  m_index.Parse(bytes, size);
}

bool CPkf::Open(const char* path, void* fileData)
{
  std::vector<std::string> segments;
  // The split serves purely as a check here; the lookup uses the path as given.
  if (std::strstr(path, "..") && !SplitInsideRoot(path, segments))
    return false;
  uint64_t start = 0, end = 0;
  if (!m_index.Find(path, &start, &end))
    return false;
  PkfData(fileData) = {start, start, end};
  return true;
}

// The part streams belong to the package and stay open, so a single file has nothing to release.
void CPkf::Close(void*) {}

int CPkf::Read(void* fileData, void* dst, int size)
{
  SPkfFile& file = PkfData(fileData);
  if (size <= 0 || file.position >= file.end)
    return 0;
  // A request beyond the end is shortened, and the caller sees that in the returned count.
  const uint64_t count = std::min<uint64_t>(static_cast<uint64_t>(size), file.end - file.position);

  struct SChunk {
    int part;
    uint64_t offset;
    uint64_t length;
    unsigned char* dst;
  } chunks[kMaxChunks];
  int chunkCount = 0;
  // A lone part is not split, so its offsets may go beyond kPkfPartSize.
  if (m_index.partCount == 1) {
    chunks[chunkCount++] = {0, file.position, count, static_cast<unsigned char*>(dst)};
  } else {
    uint64_t p = file.position;
    uint64_t left = count;
    unsigned char* out = static_cast<unsigned char*>(dst);
    while (left > 0) {
      if (chunkCount == kMaxChunks)
        ZARN_FATAL("Increase maxChunks");
      // With part size P, 30 bytes at P - 10 become 10 bytes at P - 10 of part 0 and 20 bytes at 0
      // of part 1.
      const uint64_t inPart = p % kPkfPartSize;
      const uint64_t length = std::min(kPkfPartSize - inPart, left);
      chunks[chunkCount++] = {static_cast<int>(p / kPkfPartSize), inPart, length, out};
      p += length;
      out += length;
      left -= length;
    }
  }
  for (int i = 0; i < chunkCount; ++i)
    ReadChunk(chunks[i].part, chunks[i].offset, chunks[i].dst, chunks[i].length);

  // Moved once all pieces are in, so a fatal read leaves the position where it was.
  file.position += count;
  return static_cast<int>(count);
}

int CPkf::GetSize(void* fileData) { return static_cast<int>(PkfData(fileData).end - PkfData(fileData).start); }
int CPkf::Tell(void* fileData) { return static_cast<int>(PkfData(fileData).position - PkfData(fileData).start); }
bool CPkf::IsEof(void* fileData) { return PkfData(fileData).position >= PkfData(fileData).end; }

void CPkf::SeekSet(void* fileData, int offset)
{
  SPkfFile& file = PkfData(fileData);
  SeekTo(file, static_cast<int64_t>(file.start), offset);
}

void CPkf::SeekEnd(void* fileData, int offset)
{
  SPkfFile& file = PkfData(fileData);
  SeekTo(file, static_cast<int64_t>(file.end), offset);
}

void CPkf::SeekCur(void* fileData, int offset)
{
  SPkfFile& file = PkfData(fileData);
  SeekTo(file, static_cast<int64_t>(file.position), offset);
}

// ---------------------------------------------------------------------------
// CFopenPkf

CFopenPkf::~CFopenPkf()
{
  for (std::FILE* part : m_parts)
    if (part)
      std::fclose(part);
}

void CFopenPkf::OpenPackage(const std::string& basePath, const char* name)
{
  const std::string indexName = basePath + ".PK2";
  size_t size = 0;
  void* bytes = LoadWholeFile(indexName.c_str(), &size);
  // The index has to be parsed before the loop, which takes the number of parts from it.
  SetIndex(bytes, size, name);

  std::string partName = indexName;
  for (int i = 0; i < GetIndex().partCount; ++i) {
    // Overwrites the last two characters of "PK2", so part 0 ends in ".P00" and part 12 in ".P12".
    partName[partName.size() - 2] = static_cast<char>('0' + i / 10);
    partName[partName.size() - 1] = static_cast<char>('0' + i % 10);
    std::FILE* part = std::fopen(partName.c_str(), "rb");
    if (!part)
      ZARN_FATAL("File not found %s", partName.c_str());
    m_parts.push_back(part);
  }
}

void CFopenPkf::ReadChunk(int part, uint64_t offset, void* dst, uint64_t length)
{
  // Seek and read must stay together under the lock, or another read of the same part could move
  // the stream between them.
  Platform::System::CriticalSectionLock lock(m_lock);
  if (part < 0 || part >= static_cast<int>(m_parts.size()) ||
      fseeko(m_parts[part], static_cast<off_t>(offset), SEEK_SET) != 0 ||
      std::fread(dst, 1, length, m_parts[part]) != length)
    ZARN_FATAL("PKF read fail");
}

// ---------------------------------------------------------------------------
// CVolumePkf_Win8

CVolumePkf_Win8::CVolumePkf_Win8(const char* basePath)
{
  m_name = std::string("Win8PKF(") + basePath + ")";
  std::string path = basePath;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string folder = GetPackageFolder();
  // A relative path goes below the package folder: "VFS/SystemData" with folder "game" becomes
  // "game/VFS/SystemData". A path starting with a slash is left alone.
  if (!folder.empty() && !path.empty() && path[0] != '/')
    path = folder + (folder.back() == '/' ? "" : "/") + path;
  OpenPackage(path, m_name.c_str());
}

} // namespace Zarn::VirtualFileSystem::Volume
