/*
 * Encodes single values as marked lines and length-prefixed data and passes them to the sink piece
 * by piece. Text and byte strings go through Data, which writes the deflated form when TryDeflate
 * accepts it and the plain form otherwise.
 */
#include "Currency/Binary/Builder.h"

#include "Currency/NumberText.h"

#include <cstdio>
#include <zlib.h>

namespace binary {

namespace {
// Below this, or when deflate saves less than kDeflateGain bytes, the plain
// form is shorter to read for the server.
constexpr size_t kDeflateMinimum = 100;
constexpr size_t kDeflateGain = 30;
} // namespace

void Builder::Number(double value)
{
  char text[32];
  Line(value >= 0 ? "+" : "", currency::NumberText(value, text));
}

void Builder::Line(std::string_view prefix, std::string_view text)
{
  Raw(prefix);
  Raw(text);
  m_sink->Write("\n", 1);
}

void Builder::CountLine(std::string_view prefix, unsigned long count)
{
  char digits[24];
  const int length = std::snprintf(digits, sizeof digits, "%lu", count);
  Line(prefix, std::string_view(digits, static_cast<size_t>(length)));
}

// Plain, the text abc goes out as "$3", LF, "abc", LF.
void Builder::Data(char mark, std::string_view bytes, bool compress)
{
  m_sink->Write(&mark, 1);
  if (compress && TryDeflate(bytes))
    return;
  CountLine({}, bytes.size());
  Line(bytes, {});
}

bool Builder::TryDeflate(std::string_view bytes)
{
  if (bytes.size() < kDeflateMinimum)
    return false;
  z_stream stream{};
  // -15 makes raw deflate data without a zlib header, the form the reader inflates.
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string packed;
  int result = Z_OK;
  while (result == Z_OK) {
    unsigned char out[1024];
    stream.next_out = out;
    stream.avail_out = sizeof out;
    result = deflate(&stream, Z_FINISH);
    packed.append(reinterpret_cast<const char*>(out), sizeof out - stream.avail_out);
  }
  deflateEnd(&stream);
  // Nothing has reached the sink yet, so false leaves Data free to write the plain form. 100 bytes
  // packed to 70 go out deflated, packed to 71 plain.
  if (result != Z_STREAM_END || packed.size() + kDeflateGain > bytes.size())
    return false;
  Raw("\n<deflate\n");
  CountLine({}, packed.size());
  CountLine({}, bytes.size());
  Line(packed, {});
  return true;
}

} // namespace binary
