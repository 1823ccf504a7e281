#include "ZarN/ZAudioFile.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ZarN/ZFatal.h"

namespace Zarn {
namespace {

class CDiskAudioFile : public CAudioFile {
public:
  CDiskAudioFile(std::string path, std::FILE* file) : CAudioFile(std::move(path)), m_file(file)
  {
    std::fseek(m_file, 0, SEEK_END);
    m_size = int(std::ftell(m_file));
    std::fseek(m_file, 0, SEEK_SET);
  }
  ~CDiskAudioFile() override { std::fclose(m_file); }

  int Read(void* dst, int size) override
  {
    if (size <= 0)
      return 0;
    const int got = int(std::fread(dst, 1, size_t(size), m_file));
    m_position += got;
    return got;
  }
  int GetSize() override { return m_size; }
  int Tell() override { return m_position; }
  void SeekSet(int offset) override
  {
    std::fseek(m_file, offset, SEEK_SET);
    m_position = int(std::ftell(m_file));
  }

private:
  std::FILE* m_file;
  int m_size = 0;
  int m_position = 0;
};

std::unique_ptr<CAudioFile> OpenFromDisk(const char* path)
{
  std::string name(path);
  std::replace(name.begin(), name.end(), '\\', '/');
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file)
    return nullptr;
  return std::make_unique<CDiskAudioFile>(path, file);
}

AudioFileOpener g_opener = OpenFromDisk;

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
  const int count = std::clamp(int(m_bytes.size()) - m_position, 0, std::max(size, 0));
  if (count > 0)
    std::memcpy(dst, m_bytes.data() + m_position, size_t(count));
  m_position += count;
  return count;
}

void CMemoryAudioFile::SeekSet(int offset) { m_position = std::max(offset, 0); }

void SetAudioFileOpener(AudioFileOpener opener) { g_opener = opener ? opener : OpenFromDisk; }

std::unique_ptr<CAudioFile> OpenAudioFile(const char* path) { return g_opener(path); }

bool AudioFileExists(const char* path) { return OpenAudioFile(path) != nullptr; }

bool LoadAudioFile(const char* path, std::vector<uint8_t>& bytes)
{
  std::unique_ptr<CAudioFile> file = OpenAudioFile(path);
  if (!file)
    return false;
  bytes.resize(size_t(std::max(file->GetSize(), 0)));
  file->MustRead(bytes.data(), int(bytes.size()));
  return true;
}

void AudioWarning(const char* format, ...)
{
  va_list args;
  va_start(args, format);
  std::fputs("audio: ", stderr);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

} // namespace Zarn
