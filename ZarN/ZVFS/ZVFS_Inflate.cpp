/*
 * Inflates a zlib stream in the pieces its caller asks for, refilling a 256-byte buffer from the
 * file as input runs out. Read may be called repeatedly, since m_stream carries the state between
 * calls; Finish comes last.
 */
#include "ZarN/ZVFS/ZVFS_Inflate.h"

#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <cstring>

namespace Zarn::VirtualFileSystem {

CInflateReader::CInflateReader(CFile* file) : m_file(file)
{
  // zlib reads the allocator and input fields during initialisation; zero selects its default
  // allocator.
  std::memset(&m_stream, 0, sizeof m_stream);
  std::memset(m_input, 0, sizeof m_input);
  if (inflateInit2(&m_stream, 15) != Z_OK)
    ZARN_FATAL("inflateInit2 failed on \"%s://%s\"", m_file->GetVolumeName(), m_file->GetPath());
}

CInflateReader::~CInflateReader() { inflateEnd(&m_stream); }

void CInflateReader::Corrupt()
{
  ZARN_FATAL("Corrupt compressed data on \"%s://%s\"", m_file->GetVolumeName(), m_file->GetPath());
}

void CInflateReader::Refill()
{
  // Call this only with the input used up, or unread bytes are overwritten. It may read past the
  // stream's end, so the file position afterwards is not the end of the stream.
  const int count = m_file->Read(m_input, sizeof m_input, false);
  if (count <= 0)
    Corrupt(); // the file ended inside the stream
  m_stream.next_in = m_input;
  m_stream.avail_in = static_cast<uInt>(count);
}

void CInflateReader::Finish()
{
  unsigned char extra;
  for (;;) {
    // One spare byte is offered; if it gets filled, the stream holds more than was promised.
    m_stream.next_out = &extra;
    m_stream.avail_out = 1;
    const int result = inflate(&m_stream, Z_NO_FLUSH);
    if (m_stream.avail_out == 0)
      Corrupt(); // longer than promised
    if (result == Z_STREAM_END)
      return;
    // Z_BUF_ERROR with no input left just means that more is needed.
    if (result == Z_OK || (result == Z_BUF_ERROR && m_stream.avail_in == 0)) {
      if (m_stream.avail_in == 0)
        Refill();
      continue;
    }
    Corrupt();
  }
}

void CInflateReader::Read(void* dst, int size)
{
  if (size <= 0)
    return;
  m_stream.next_out = static_cast<Bytef*>(dst);
  m_stream.avail_out = static_cast<uInt>(size);
  while (m_stream.avail_out > 0) {
    if (m_stream.avail_in == 0)
      Refill();
    const int result = inflate(&m_stream, Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      if (m_stream.avail_out > 0)
        Corrupt(); // shorter than promised
      break;
    }
    if (result != Z_OK)
      Corrupt();
  }
}

} // namespace Zarn::VirtualFileSystem
