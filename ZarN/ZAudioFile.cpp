/*
 * Opens sound files through one replaceable opener function, which by default wraps a file of the
 * virtual file system. Opening, the existence test and the whole-file load share that opener, so
 * replacing it redirects them all. Fixed-size reads are built on Read and turn a short count into
 * a fatal error.
 */
#include "ZarN/ZAudioFile.h"
#include "Platform/System/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

namespace Zarn {
namespace {

// A file opened through the virtual file system.
class CVfsAudioFile : public CAudioFile {
public:
  // Takes ownership of file: the destructor closes it.
  CVfsAudioFile(std::string path, VirtualFileSystem::CFile* file) : CAudioFile(std::move(path)), m_file(file) {}
  ~CVfsAudioFile() override { VirtualFileSystem::Close(m_file); }

  int Read(void* dst, int size) override { return size > 0 ? m_file->Read(dst, size, false) : 0; }
  int GetSize() override { return m_file->GetSize(); }
  int Tell() override { return m_file->Tell(); }
  void SeekSet(int offset) override { m_file->SeekSet(offset); }

private:
  VirtualFileSystem::CFile* m_file;
};

std::unique_ptr<CAudioFile> OpenFromVolumes(const char* path)
{
  VirtualFileSystem::CFile* file = VirtualFileSystem::Open(path);
  if (!file)
    return nullptr;
  return std::make_unique<CVfsAudioFile>(path, file);
}

AudioFileOpener g_opener = OpenFromVolumes;

} // namespace

void CAudioFile::MustRead(void* dst, int size)
{
  if (Read(dst, size) != size)
    ZARN_FATAL("End of file on \"%s\"", m_path.c_str());
}

uint32_t CAudioFile::ReadU32()
{
  uint8_t b[4];
  MustRead(b, 4);
  // Little-endian whatever the host's byte order: bytes 01 02 00 00 give 513.
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

uint8_t CAudioFile::ReadU8()
{
  uint8_t b;
  MustRead(&b, 1);
  return b;
}

CMemoryAudioFile::CMemoryAudioFile(std::string path, std::vector<uint8_t> bytes)
    : CAudioFile(std::move(path)), m_bytes(std::move(bytes))
{
}

int CMemoryAudioFile::Read(void* dst, int size)
{
  // After a seek past the end the remainder is negative, which clamps to a count of 0. With 10
  // bytes and position 8, a request for 4 copies 2.
  const int count = std::clamp(int(m_bytes.size()) - m_position, 0, std::max(size, 0));
  if (count > 0)
    std::memcpy(dst, m_bytes.data() + m_position, size_t(count));
  m_position += count;
  return count;
}

void CMemoryAudioFile::SeekSet(int offset) { m_position = std::max(offset, 0); }

void SetAudioFileOpener(AudioFileOpener opener) { g_opener = opener ? opener : OpenFromVolumes; }

std::unique_ptr<CAudioFile> OpenAudioFile(const char* path) { return g_opener(path); }

bool AudioFileExists(const char* path) { return OpenAudioFile(path) != nullptr; }

bool LoadAudioFile(const char* path, std::vector<uint8_t>& bytes)
{
  std::unique_ptr<CAudioFile> file = OpenAudioFile(path);
  if (!file)
    return false;
  // A negative size counts as empty. A file that ends before its reported size is fatal in
  // MustRead, so false means only that it could not be opened.
  bytes.resize(size_t(std::max(file->GetSize(), 0)));
  file->MustRead(bytes.data(), int(bytes.size()));
  return true;
}

void AudioWarning(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  Platform::System::LogTaggedV("audio", format, args);
  va_end(args);
}

} // namespace Zarn
