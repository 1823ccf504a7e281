#pragma once
#include <zlib.h>

namespace Zarn::VirtualFileSystem {

class CFile;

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
