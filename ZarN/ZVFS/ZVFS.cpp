/*
 * Finds a path by asking the mounted volumes in list order, then lends the caller a CFile tied to
 * a pooled record that holds the volume and its private file data. Reads and seeks go through
 * Handle, which checks that pairing and passes the data to the volume. Closing gives both objects
 * back to their pools under one lock. The loaders for whole and compressed files are here too,
 * along with the mounting calls and the shutdown that undoes them.
 */
#include "ZarN/ZVFS/ZVFS.h"

#include "Platform/System/CriticalSection.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS_Dir.h"
#include "ZarN/ZVFS/ZVFS_Inflate.h"
#include "ZarN/ZVFS/ZVFS_Pkf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <zstd.h>

namespace Zarn::VirtualFileSystem {

// Both pools are fixed arrays threaded into free and active lists, so opening
// and closing never allocate.
struct SFilePools {
  // Guards the four lists and the open counter. Acquire and CountFreeFiles take it themselves; the
  // other callers lock it before they touch a list.
  Platform::System::CriticalSection lock;
  SOpenHandle handles[kMaxOpenHandles];
  CFile files[kMaxFileObjects];
  SOpenHandle* freeHandles = nullptr;
  SOpenHandle* activeHandles = nullptr;
  CFile* freeFiles = nullptr;
  // Closed file objects join at the tail and are taken from the head, so a just-closed one is
  // reused last and a stale pointer to it keeps reading as closed for longer.
  CFile* freeFilesTail = nullptr;
  CFile* activeFiles = nullptr;
  unsigned openCounter = 0;

  SFilePools()
  {
    // Pushing from the highest index down leaves handles[0] at the head of the list.
    for (int i = kMaxOpenHandles - 1; i >= 0; --i) {
      handles[i] = {};
      PushHandle(freeHandles, &handles[i]);
    }
    for (CFile& file : files)
      AppendFreeFile(&file);
  }

  static void PushHandle(SOpenHandle*& list, SOpenHandle* h)
  {
    h->prev = nullptr;
    h->next = list;
    if (list)
      list->prev = h;
    list = h;
  }
  static void RemoveHandle(SOpenHandle*& list, SOpenHandle* h)
  {
    // Without a predecessor the entry is the head, so the caller must pass the list that really
    // holds it.
    if (h->prev)
      h->prev->next = h->next;
    else
      list = h->next;
    if (h->next)
      h->next->prev = h->prev;
    h->next = h->prev = nullptr;
  }

  void AppendFreeFile(CFile* f)
  {
    f->m_next = nullptr;
    f->m_prev = freeFilesTail;
    if (freeFilesTail)
      freeFilesTail->m_next = f;
    else
      freeFiles = f;
    freeFilesTail = f;
  }
  CFile* TakeFreeFile()
  {
    CFile* f = freeFiles;
    if (!f)
      return nullptr;
    freeFiles = f->m_next;
    if (freeFiles)
      freeFiles->m_prev = nullptr;
    else
      freeFilesTail = nullptr;
    f->m_next = f->m_prev = nullptr;
    return f;
  }
  void PushActiveFile(CFile* f)
  {
    f->m_prev = nullptr;
    f->m_next = activeFiles;
    if (activeFiles)
      activeFiles->m_prev = f;
    activeFiles = f;
  }
  void RemoveActiveFile(CFile* f)
  {
    if (f->m_prev)
      f->m_prev->m_next = f->m_next;
    else
      activeFiles = f->m_next;
    if (f->m_next)
      f->m_next->m_prev = f->m_prev;
    f->m_next = f->m_prev = nullptr;
  }

  // Null when either pool is empty.
  CFile* Acquire(Volume::CBase* volume, const void* data, const char* path)
  {
    Platform::System::CriticalSectionLock guard(lock);
    // Both pools are checked before either is touched, so a refusal changes nothing. With 16
    // records and 32 file objects, the records run out first.
    if (!freeFiles || !freeHandles)
      return nullptr;
    CFile* file = TakeFreeFile();
    SOpenHandle* h = freeHandles;
    PushActiveFile(file);
    RemoveHandle(freeHandles, h);
    PushHandle(activeHandles, h);
    // Each opening gets a new id, which tells this use of the record from earlier ones.
    h->id = static_cast<int>(openCounter++);
    h->volume = volume;
    std::snprintf(h->path, sizeof h->path, "%s", path);
    // The volume's state moves from the caller's buffer as raw bytes, so what a volume keeps there
    // must survive a plain copy.
    std::memcpy(h->data, data, kFileDataSize);
    file->m_handle = h;
    file->m_id = h->id;
    return file;
  }

  int CountFreeFiles()
  {
    Platform::System::CriticalSectionLock guard(lock);
    int n = 0;
    for (CFile* f = freeFiles; f; f = f->m_next)
      ++n;
    return n;
  }

  // Caller holds the lock.
  void CloseLocked(CFile* file)
  {
    SOpenHandle* h = file->m_handle;
    // A second close ends here, before the volume or the lists are touched.
    if (!h || h->id != file->m_id)
      return;
    // The volume must release its data while the record still names it.
    h->volume->Close(h->data);
    h->volume = nullptr;
    RemoveHandle(activeHandles, h);
    PushHandle(freeHandles, h);
    file->m_handle = nullptr;
    RemoveActiveFile(file);
    AppendFreeFile(file);
  }
};

namespace {

// A function-local static is built on first use, so static initialisers in other places can open
// files as well.
SFilePools& Pools()
{
  static SFilePools pools;
  return pools;
}
// Created before main so that no thread races the first open.
[[maybe_unused]] SFilePools& g_poolsAtStartup = Pools();

std::string g_packageFolder;
std::unique_ptr<Volume::CVolumeDir_Win8> g_packageFolderVolume;
std::unique_ptr<Volume::CVolumeDir_Win8> g_shaderVolume;
std::unique_ptr<Volume::CVolumePkf_Win8> g_systemDataVolume;

// The match is exact, including case and backslashes; other spellings take the normal search.
bool IsShaderPath(const char* path)
{
  return std::strcmp(path, "System\\Shaders\\Simple.vs") == 0 ||
         std::strcmp(path, "Shaders\\Saturate\\Saturate.vs") == 0;
}

// Shaders are always looked up in the package folder first. One volume is
// kept for this and moved to the head on each such open.
Volume::CBase* MountShaderVolume()
{
  // Built on first need from the folder set at that time, and dropped by MountPackageFolder when
  // the folder changes.
  if (!g_shaderVolume)
    g_shaderVolume = std::make_unique<Volume::CVolumeDir_Win8>(g_packageFolder.c_str());
  g_shaderVolume->Mount();
  return g_shaderVolume.get();
}

} // namespace

// ---------------------------------------------------------------------------
// Opening and closing

CFile* Open(const char* path)
{
  Volume::CBase* first = IsShaderPath(path) ? MountShaderVolume() : Volume::GetFirstMounted();

  alignas(8) unsigned char data[kFileDataSize] = {};
  Volume::CBase* volume = first;
  // The first volume that accepts the path wins and hides the same path in those after it.
  for (; volume; volume = volume->GetNext())
    if (volume->Open(path, data))
      break;
  if (!volume)
    return nullptr;

  if (CFile* file = Pools().Acquire(volume, data, path))
    return file;
  // No record took over the data, so the volume has to release it here before the fatal report.
  volume->Close(data);
  ZARN_FATAL("Too many opened files");
}

CFile* OpenOrFail(const char* path)
{
  CFile* file = Open(path);
  if (!file)
    ZARN_FATAL("Failed to open \"%s\"", path);
  return file;
}

bool Exists(const char* path)
{
  // Tries a real open with a local buffer and takes nothing from the pools, so it also works when
  // they are used up.
  alignas(8) unsigned char data[kFileDataSize] = {};
  for (Volume::CBase* volume = Volume::GetFirstMounted(); volume; volume = volume->GetNext())
    if (volume->Open(path, data)) {
      volume->Close(data);
      return true;
    }
  return false;
}

void Close(CFile* file)
{
  if (!file)
    return;
  SFilePools& pools = Pools();
  Platform::System::CriticalSectionLock lock(pools.lock);
  pools.CloseLocked(file);
}

int CountFreeHandles()
{
  SFilePools& pools = Pools();
  Platform::System::CriticalSectionLock lock(pools.lock);
  int n = 0;
  for (SOpenHandle* h = pools.freeHandles; h; h = h->next)
    ++n;
  return n;
}

int CountFreeFileObjects() { return Pools().CountFreeFiles(); }

// ---------------------------------------------------------------------------
// Reads

SOpenHandle& CFile::Handle()
{
  // A closed file stops here with a fatal report instead of reaching a record that may now serve
  // another file.
  if (!IsOpen())
    ZARN_FATAL("File is not open");
  return *m_handle;
}

bool CFile::IsOpen() const { return m_handle && m_handle->id == m_id; }
Volume::CBase* CFile::GetVolume() const { return IsOpen() ? m_handle->volume : nullptr; }
const char* CFile::GetVolumeName() const { return IsOpen() ? m_handle->volume->GetName() : ""; }
const char* CFile::GetPath() const { return IsOpen() ? m_handle->path : ""; }

int CFile::Read(void* dst, int size, bool mustRead)
{
  SOpenHandle& h = Handle();
  const int count = h.volume->Read(h.data, dst, size);
  // Without mustRead a short count is simply returned, and the caller has to look at it.
  if (mustRead && count != size)
    ZARN_FATAL("End of file on \"%s://%s\"", h.volume->GetName(), h.path);
  return count;
}

namespace {

// Copies the stored bytes straight into T, so values are taken in the machine's own byte order.
template <typename T>
T ReadValue(CFile& file)
{
  T value;
  file.Read(&value, sizeof value, true);
  return value;
}

} // namespace

int32_t CFile::ReadInt32() { return ReadValue<int32_t>(*this); }
int16_t CFile::ReadInt16() { return ReadValue<int16_t>(*this); }
float CFile::ReadFloat() { return ReadValue<float>(*this); }
int8_t CFile::ReadInt8() { return ReadValue<int8_t>(*this); }

void CFile::ReadString(char* buf, unsigned size)
{
  SOpenHandle& h = Handle();
  unsigned kept = 0;
  while (!h.volume->IsEof(h.data)) {
    char c;
    if (h.volume->Read(h.data, &c, 1) != 1)
      ZARN_FATAL("End of file on \"%s://%s\"", h.volume->GetName(), h.path);
    if (c == '\0')
      break;
    // Characters beyond the buffer are still consumed, so the position ends after the terminator.
    // With size 4, "abcdef" is kept as "abc" while seven bytes are read. With size 0 nothing is
    // stored.
    if (kept + 1 < size)
      buf[kept++] = c;
  }
  if (size > 0)
    buf[kept] = '\0';
}

void CFile::ReadZstdBlock(void* dst, int dstSize)
{
  // Read as unsigned, a negative length becomes larger than any int and so fails the comparison
  // with the bytes left.
  const uint32_t packedSize = static_cast<uint32_t>(ReadInt32());
  const int64_t left = static_cast<int64_t>(GetSize()) - Tell();
  // Checked before the allocation, so a false length cannot ask for more memory than the file has
  // bytes. It also makes the later cast to int fit.
  if (dstSize < 0 || static_cast<int64_t>(packedSize) > left)
    ZARN_FATAL("Corrupt Zstandard block on \"%s://%s\"", GetVolumeName(), GetPath());
  std::vector<unsigned char> packed(packedSize);
  Read(packed.data(), static_cast<int>(packedSize), true);
  const size_t result = ZSTD_decompress(dst, static_cast<size_t>(dstSize), packed.data(), packed.size());
  // A frame that unpacks to fewer bytes than asked is as fatal as a decoding error, since the rest
  // of dst would stay unset.
  if (ZSTD_isError(result) || result != static_cast<size_t>(dstSize))
    ZARN_FATAL("Corrupt Zstandard block on \"%s://%s\"", GetVolumeName(), GetPath());
}

void CFile::RequireLeft(uint64_t bytes)
{
  const int64_t left = static_cast<int64_t>(GetSize()) - Tell();
  // The sign is tested first, because a position past the end would turn into a huge unsigned
  // remainder.
  if (left < 0 || bytes > static_cast<uint64_t>(left))
    ZARN_FATAL("End of file on \"%s://%s\"", GetVolumeName(), GetPath());
}

int CFile::GetSize() { SOpenHandle& h = Handle(); return h.volume->GetSize(h.data); }
int CFile::Tell() { SOpenHandle& h = Handle(); return h.volume->Tell(h.data); }
bool CFile::IsEof() { SOpenHandle& h = Handle(); return h.volume->IsEof(h.data); }
void CFile::SeekSet(int offset) { SOpenHandle& h = Handle(); h.volume->SeekSet(h.data, offset); }
void CFile::SeekEnd(int offset) { SOpenHandle& h = Handle(); h.volume->SeekEnd(h.data, offset); }
void CFile::SeekCur(int offset) { SOpenHandle& h = Handle(); h.volume->SeekCur(h.data, offset); }

// ---------------------------------------------------------------------------
// Whole files

void* LoadWholeFile(const char* path, size_t* size)
{
  std::FILE* file = std::fopen(path, "rb");
  struct stat info;
  if (file && (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))) {
    std::fclose(file); // a folder opens too on this platform
    file = nullptr;
  }
  if (!file)
    ZARN_FATAL("File %s not found", path);
  const size_t bytes = static_cast<size_t>(info.st_size);
  // malloc(0) may return null, so an empty file gets one byte and the caller still receives a
  // pointer to free.
  void* data = std::malloc(bytes ? bytes : 1);
  const size_t got = bytes ? std::fread(data, 1, bytes, file) : 0;
  std::fclose(file);
  // A short read counts as failure, so the caller does not get a partly filled buffer.
  if (got != bytes) {
    std::free(data);
    ZARN_FATAL("File %s not found", path);
  }
  if (size)
    *size = bytes;
  return data;
}

bool LoadZFile(const char* path, std::vector<unsigned char>& out)
{
  CFile* file = Open(path);
  if (!file)
    return false;
  // Closes the file on each way out, including a fatal report that unwinds.
  struct SCloser {
    CFile* file;
    ~SCloser() { Close(file); }
  } closer{file};

  const uint32_t length = static_cast<uint32_t>(file->ReadInt32());
  const uint64_t packed = static_cast<uint64_t>(file->GetSize() - file->Tell());
  // For 100 packed bytes the limit is 100 * 1032 + 64 = 103264; a larger claim is rejected before
  // any output is allocated.
  if (length > MostInflatedFrom(packed))
    ZARN_FATAL("Corrupt compressed data on \"%s://%s\"", file->GetVolumeName(), file->GetPath());
  // The buffer grows with what the stream really yields, so a claim the
  // data does not back costs no more memory than the data.
  constexpr uint32_t kStep = 1u << 20;
  out.clear();
  CInflateReader reader(file);
  // A length of 2.5 MiB is read in steps of 1, 1 and 0.5 MiB. resize may move the buffer, so the
  // target address is taken again after it.
  for (uint32_t done = 0; done < length;) {
    const uint32_t n = std::min(kStep, length - done);
    out.resize(done + n);
    reader.Read(out.data() + done, static_cast<int>(n));
    done += n;
  }
  // Output of the right length is not enough: the stream must also end here with a matching
  // checksum. A length of 0 skips the loop but is still checked.
  reader.Finish();
  return true;
}

// ---------------------------------------------------------------------------
// Mounting

const char* GetPackageFolder() { return g_packageFolder.c_str(); }

void MountPackageFolder(const char* folder)
{
  g_packageFolder = folder ? folder : "";
  // The kept shader volume points at the old folder; the next shader open builds one for the new
  // folder.
  g_shaderVolume.reset();
  g_packageFolderVolume = std::make_unique<Volume::CVolumeDir_Win8>(g_packageFolder.c_str());
  g_packageFolderVolume->Mount();
}

void MountSystemData()
{
  // The relative path is resolved against the package folder while the volume is built, so
  // MountPackageFolder has to come before this.
  g_systemDataVolume = std::make_unique<Volume::CVolumePkf_Win8>("VFS/SystemData");
  g_systemDataVolume->Mount();
}

void Shutdown()
{
  {
    SFilePools& pools = Pools();
    Platform::System::CriticalSectionLock lock(pools.lock);
    // Files go first, because closing one calls into its volume. CloseLocked takes the head off
    // the active list, which ends the loop.
    while (pools.activeFiles)
      pools.CloseLocked(pools.activeFiles);
  }
  while (Volume::CBase* head = Volume::GetFirstMounted())
    head->Unmount();
  g_systemDataVolume.reset();
}

} // namespace Zarn::VirtualFileSystem
