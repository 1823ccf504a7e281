#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The files sound code reads: Ogg and WAV sounds and music streams, opened
// through the virtual file system. Sound code needs no more than sequential
// reads, a seek and the size; tests may put memory files behind it.
namespace Zarn {

class CAudioFile {
public:
  explicit CAudioFile(std::string path) : m_path(std::move(path)) {}
  virtual ~CAudioFile() = default;

  // Up to size bytes from the current position; the count read.
  virtual int Read(void* dst, int size) = 0;
  virtual int GetSize() = 0;
  virtual int Tell() = 0;
  virtual void SeekSet(int offset) = 0;

  // Exactly size bytes, or fatal "End of file on \"%s\"".
  void MustRead(void* dst, int size);
  uint32_t ReadU32();
  uint8_t ReadU8();
  const std::string& GetPath() const { return m_path; }

private:
  std::string m_path;
};

// A file held in memory.
class CMemoryAudioFile : public CAudioFile {
public:
  CMemoryAudioFile(std::string path, std::vector<uint8_t> bytes);
  int Read(void* dst, int size) override;
  int GetSize() override { return int(m_bytes.size()); }
  int Tell() override { return m_position; }
  void SeekSet(int offset) override;

private:
  std::vector<uint8_t> m_bytes;
  int m_position = 0;
};

// Null when the path names no file.
using AudioFileOpener = std::unique_ptr<CAudioFile> (*)(const char* path);
// Null restores reading through the virtual file system.
void SetAudioFileOpener(AudioFileOpener opener);

std::unique_ptr<CAudioFile> OpenAudioFile(const char* path);
bool AudioFileExists(const char* path);
// The whole file, or false when it cannot be opened.
bool LoadAudioFile(const char* path, std::vector<uint8_t>& bytes);

// Warnings about sound content; they never stop the program.
void AudioWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace Zarn
