/*
 * Implements a growable, null-terminated string that also stores its length. Changes that lengthen
 * the text call Reserve first and write the terminator last, so there is room for length + 1 bytes
 * before anything is written. Searches return byte offsets, which the cutting methods turn into
 * new strings through SubString. Split keeps its results in a separate array that later edits of
 * the text do not refresh.
 */
#include "Framework/Core/ulString.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Ulmara {

namespace {
const char kNullText[] = "(null)";

// The smallest multiple of 32 that is greater than the length.
uint64_t CapacityFor(uint64_t length) { return (length + 32) & ~uint64_t(31); }

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
} // namespace

CString::CString() : capacity(32), data(static_cast<char*>(std::malloc(32)))
{
  data[0] = '\0';
}

CString::CString(const char* text)
{
  if (!text)
    text = kNullText;
  length = std::strlen(text);
  capacity = CapacityFor(length);
  data = static_cast<char*>(std::malloc(capacity));
  std::memcpy(data, text, length + 1);
}

CString::CString(const CString& other)
  : length(other.length), capacity(other.capacity), data(static_cast<char*>(std::malloc(other.capacity)))
{
  std::memcpy(data, other.data, length + 1);
}

CString::CString(int value)
{
  char scratch[256];
  std::snprintf(scratch, sizeof scratch, "%d", value);
  length = std::strlen(scratch);
  capacity = CapacityFor(length);
  data = static_cast<char*>(std::malloc(capacity));
  std::memcpy(data, scratch, length + 1);
}

CString::~CString()
{
  DestroyPieces();
  std::free(data);
}

void CString::DestroyPieces()
{
  // Null and 0 are set again because Split may return without making a new array; the destructor
  // would then free the old one twice.
  delete[] pieces;
  pieces = nullptr;
  pieceCount = 0;
}

void CString::Reserve(uint64_t newLength)
{
  // The rounding leaves room for the terminator: length 31 needs 32 bytes, length 32 needs 64.
  const uint64_t needed = CapacityFor(newLength);
  if (capacity < needed) {
    data = static_cast<char*>(std::realloc(data, needed));
    capacity = needed;
  }
}

void CString::Assign(const char* text, uint64_t textLength)
{
  // A text inside our own buffer is never longer than we are, so the buffer
  // stays where it is; memmove handles the overlap.
  Reserve(textLength);
  std::memmove(data, text, textLength);
  length = textLength;
  data[length] = '\0';
}

void CString::Append(const char* text, uint64_t textLength)
{
  // Appending a part of ourselves: the buffer may move when it grows.
  const uintptr_t at = reinterpret_cast<uintptr_t>(text);
  const uintptr_t base = reinterpret_cast<uintptr_t>(data);
  // s += s passes our own data here. The offset is noted before Reserve, since realloc may free
  // the old block and leave text dangling; the pointer is then rebuilt from the new base.
  const bool own = at >= base && at < base + capacity;
  const uint64_t offset = own ? uint64_t(at - base) : 0;
  Reserve(length + textLength);
  if (own)
    text = data + offset;
  std::memmove(data + length, text, textLength);
  length += textLength;
  data[length] = '\0';
}

CString& CString::operator=(const CString& other)
{
  if (this != &other)
    Assign(other.data, other.length);
  return *this;
}

CString& CString::operator=(const char* text)
{
  if (!text)
    text = kNullText;
  Assign(text, std::strlen(text));
  return *this;
}

CString& CString::operator+=(const CString& other)
{
  Append(other.data, other.length);
  return *this;
}

CString& CString::operator+=(const char* text)
{
  if (!text)
    text = kNullText; // the same stand-in as construction and assignment
  Append(text, std::strlen(text));
  return *this;
}

CString& CString::operator+=(char c)
{
  Reserve(length + 1);
  data[length++] = c;
  data[length] = '\0';
  return *this;
}

CString CString::operator+(const CString& other) const
{
  CString result(*this);
  result += other;
  return result;
}

CString CString::operator+(const char* text) const
{
  CString result(*this);
  result += text;
  return result;
}

CString CString::Format(const char* format, ...)
{
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return CString(buffer);
}

void CString::SetLength(uint64_t n)
{
  Reserve(n);
  // After growth the old terminator stays inside the text until the caller overwrites it, so scans
  // that stop at a null byte can end before length.
  length = n;
  data[length] = '\0';
}

CString CString::SubString(uint64_t position, int64_t count) const
{
  // A position at or past the end gives an empty string. The check also keeps the unsigned
  // subtraction below from wrapping.
  if (position >= length)
    return CString();
  const uint64_t rest = length - position;
  // Any negative count reads to the end; a count past the end is cut there.
  const uint64_t take = (count < 0 || uint64_t(count) > rest) ? rest : uint64_t(count);
  CString result;
  result.Assign(data + position, take);
  return result;
}

int64_t CString::FindNoCase(const CString& needle) const
{
  // An empty text never matches, not even an empty needle; in other texts an empty needle is found
  // at 0.
  if (length == 0)
    return -1;
  // Only the copies change case. Their lengths stay the same, so an offset in hay is valid in this
  // string too.
  CString hay(*this);
  CString pin(needle);
  hay.MakeUpper();
  pin.MakeUpper();
  const char* hit = std::strstr(hay.data, pin.data);
  return hit ? int64_t(hit - hay.data) : -1;
}

int64_t CString::FindLastNoCase(const CString& needle) const
{
  if (length == 0 || needle.length > length)
    return -1;
  CString hay(*this);
  CString pin(needle);
  hay.MakeUpper();
  pin.MakeUpper();
  // Counts down without unsigned underflow: 5 characters and a needle of 2 try 3, 2, 1 and 0. An
  // empty needle matches at length.
  for (uint64_t start = length - needle.length + 1; start-- > 0;) {
    if (std::memcmp(hay.data + start, pin.data, needle.length) == 0)
      return int64_t(start);
  }
  return -1;
}

CString CString::AfterFirst(const CString& needle, bool ignoreCase) const
{
  int64_t position = -1;
  if (ignoreCase) {
    position = FindNoCase(needle);
  } else if (length != 0) {
    const char* hit = std::strstr(data, needle.data);
    position = hit ? int64_t(hit - data) : -1;
  }
  if (position < 0)
    return CString();
  // For "a/b/c" and "/" the position is 1, so the result starts at 2: "b/c". A needle at the very
  // end gives an empty string, just as no match does.
  return SubString(uint64_t(position) + needle.length);
}

CString CString::UpToLast(const CString& needle) const
{
  // The search ignores case. In "dir/sub/x" the last "/" is at 7, so 8 characters are kept:
  // "dir/sub/".
  const int64_t position = FindLastNoCase(needle);
  if (position < 0)
    return CString();
  return SubString(0, position + int64_t(needle.length));
}

void CString::ReplaceChar(char from, char to)
{
  for (uint64_t i = 0; i < length; ++i) {
    if (data[i] == from)
      data[i] = to;
  }
}

void CString::Insert(uint32_t position, const CString& text)
{
  if (position >= length) {
    *this += text;
    return;
  }
  *this = SubString(0, position) + text + SubString(position);
}

void CString::EraseAt(uint32_t position)
{
  if (position >= length)
    return;
  *this = SubString(0, position) + SubString(position + 1);
}

void CString::MakeUpper()
{
  for (uint64_t i = 0; i < length && data[i] != '\0'; ++i)
    data[i] = UpperAscii(data[i]);
}

void CString::MakeLower()
{
  for (uint64_t i = 0; i < length && data[i] != '\0'; ++i)
    data[i] = LowerAscii(data[i]);
}

void CString::Split()
{
  DestroyPieces();
  const uint64_t end = strnlen(data, length);

  int count = 0;
  for (uint64_t i = 0; i < end; ++i) {
    // A piece starts at a non-colon that is first or follows a colon, so "a::b:" counts 2. The
    // loop below must find the same number, as the array is sized from it.
    if (data[i] != ':' && (i == 0 || data[i - 1] == ':'))
      ++count;
  }
  if (count == 0)
    return;

  pieces = new CString[count];
  int index = 0;
  for (uint64_t i = 0; i < end;) {
    if (data[i] == ':') {
      ++i;
      continue;
    }
    uint64_t stop = i;
    while (stop < end && data[stop] != ':')
      ++stop;
    pieces[index++].Assign(data + i, stop - i);
    i = stop;
  }
  pieceCount = count;
}

} // namespace Ulmara
