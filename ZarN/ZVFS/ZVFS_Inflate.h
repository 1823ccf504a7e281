#pragma once
#include <cstdint>
#include <zlib.h>

namespace Zarn::VirtualFileSystem {

class CFile;

// zlib expands at most about 1032 to 1: a claim of more bytes than this from
// a stream of packed bytes is corrupt, and must not make us allocate it.
constexpr uint64_t MostInflatedFrom(uint64_t packed)
{
  return packed * 1032 + 64;
}

// Streams one zlib stream (header and Adler-32 trailer) out of an open file
// through a small input buffer. Live on the stack while reading.
class CInflateReader {
public:
  explicit CInflateReader(CFile* file);
  ~CInflateReader();
  CInflateReader(const CInflateReader&) = delete;
  CInflateReader& operator=(const CInflateReader&) = delete;

  // Produces exactly size bytes; a stream that ends, fails or runs out of
  // input first is fatal as corrupt.
  void Read(void* dst, int size);
  // Checks that the stream ends here, trailer included; fatal otherwise.
  void Finish();

private:
  [[noreturn]] void Corrupt();
  void Refill();

  CFile* m_file;
  z_stream m_stream;
  unsigned char m_input[256];
};

} // namespace Zarn::VirtualFileSystem
