/*
 * Turns the raw bytes of a package index into lookups from a path to a byte range. Parse reads the
 * header and must run before MakeKey or Find, which use the extension table and tree root it
 * records. Find has MakeKey turn the path into a key, then follows the tree's labels with a
 * bounds-checked cursor. The fields point into the caller's bytes, so those must outlive the
 * index. A path that is not stored gives false, while damage is fatal and the message shows name,
 * which therefore has to be set before Parse.
 */
#include "ZarN/ZVFS/ZVFS_PkfIndex.h"

#include "ZarN/ZFatal.h"

#include <cstring>

namespace Zarn::VirtualFileSystem {

namespace {

// Reads little-endian integers of the index, fatal past its end.
class CIndexCursor {
public:
  CIndexCursor(const SPkfIndex& index, const uint8_t* at) : m_index(&index), m_at(at) {}

  const uint8_t* At() const { return m_at; }

  uint64_t Fixed(int bytes)
  {
    Need(bytes);
    // Starts at the last byte, the most significant one: the bytes 03 01 give 0x0103.
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
      value = (value << 8) | m_at[i];
    m_at += bytes;
    return value;
  }

  // Big-endian base 128: seven bits a byte, the high bit set on all but the
  // last byte.
  uint64_t Base128(int maxBits)
  {
    // The bytes 81 05 give 1 * 128 + 5 = 133. The test before each shift keeps the result within
    // maxBits: for 32 bits, value must be below 2^25 before it moves up by 7.
    uint64_t value = 0;
    for (;;) {
      Need(1);
      const uint8_t b = *m_at++;
      if (value >> (maxBits - 7))
        Fail("number too large");
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80))
        return value;
    }
  }

  void Need(uint64_t bytes)
  {
    // Compares with the bytes left, since m_at + bytes could overflow. A cursor past the end is
    // caught first, because the negative difference would become a huge unsigned number.
    if (m_at > m_index->end || bytes > static_cast<uint64_t>(m_index->end - m_at))
      Fail("read past its end");
  }

  [[noreturn]] void Fail(const char* what)
  {
    ZARN_FATAL("Damaged package index \"%s\": %s", m_index->name, what);
  }

private:
  const SPkfIndex* m_index;
  const uint8_t* m_at;
};

} // namespace

void SPkfIndex::Damaged(const char* what) const
{
  ZARN_FATAL("Damaged package index \"%s\": %s", name, what);
}

void SPkfIndex::Parse(const void* indexBytes, size_t size)
{
  begin = static_cast<const uint8_t*>(indexBytes);
  end = begin + size;
  CIndexCursor cursor(*this, begin);

  version = static_cast<uint16_t>(cursor.Fixed(2));
  uint64_t treeOffset;
  if (version == kPkfVersion32) {
    treeOffset = cursor.Fixed(2);
    partCount = 1;
    reserved = -1;
  } else if (version == kPkfVersionParts) {
    partCount = static_cast<uint8_t>(cursor.Fixed(1));
    treeOffset = cursor.Fixed(2);
    reserved = -1;
  } else {
    treeOffset = cursor.Fixed(2);
    reserved = static_cast<int32_t>(cursor.Fixed(4));
    partCount = static_cast<uint8_t>(cursor.Fixed(1));
  }
  if (partCount == 0)
    Damaged("no data parts");
  if (partCount > kPkfMaxParts)
    ZARN_FATAL("Package \"%s\" has %d parts; at most %d are supported", name, partCount, kPkfMaxParts);

  extensions = reinterpret_cast<const char*>(cursor.At());
  const uint8_t* p = cursor.At();
  int count = 0;
  // Entries are zero-terminated strings and an empty one ends the table, so an index without
  // extensions has a single zero byte here.
  for (;;) {
    const void* nul = p < end ? std::memchr(p, 0, static_cast<size_t>(end - p)) : nullptr;
    if (!nul)
      Damaged("unterminated extension table");
    const uint8_t* stop = static_cast<const uint8_t*>(nul);
    if (stop == p)
      break;
    // Keeps the codes within one byte: 254 extensions take 1 to 254, which leaves 255 for the
    // no-extension code.
    if (++count > kPkfMaxExtensions)
      Damaged("too many extensions");
    p = stop + 1;
  }
  noExtensionCode = static_cast<uint8_t>(count + 1);

  if (treeOffset >= size)
    Damaged("tree offset past its end");
  treeRoot = begin + treeOffset;
}

bool SPkfIndex::MakeKey(const char* path, unsigned char* key, int* keyLength) const
{
  const char* lastDot = std::strrchr(path, '.');
  const size_t stem = lastDot ? static_cast<size_t>(lastDot - path) : std::strlen(path);
  // The extra byte is the extension code that ends the key, so the stem may have at most 253
  // characters.
  if (stem + 1 > static_cast<size_t>(kPkfMaxKey))
    return false;
  for (size_t i = 0; i < stem; ++i)
    key[i] = static_cast<unsigned char>(PkfMapChar(path[i]));
  *keyLength = static_cast<int>(stem) + 1;

  if (!lastDot) {
    key[stem] = noExtensionCode;
    return true;
  }

  // The table is sorted by signed bytes, so the search stops at the first
  // entry that sorts after the extension.
  const char* ext = lastDot + 1;
  // A code is the entry's position counted from 1, as a zero byte would end a label. With the
  // table JPG, PNG, the path "ui/a.png" becomes UI\A and code 2, a key of 5 bytes.
  const signed char* entry = reinterpret_cast<const signed char*>(extensions);
  for (int code = 1; *entry; ++code) {
    int i = 0;
    while (ext[i] && entry[i] && entry[i] == static_cast<signed char>(PkfMapChar(ext[i])))
      ++i;
    if (!ext[i] && !entry[i]) {
      key[stem] = static_cast<unsigned char>(code);
      return true;
    }
    // An entry that is a prefix of the extension sorts before it.
    if (entry[i] && (!ext[i] || entry[i] > static_cast<signed char>(PkfMapChar(ext[i]))))
      return false;
    entry += std::strlen(reinterpret_cast<const char*>(entry)) + 1;
  }
  return false;
}

bool SPkfIndex::Find(const char* path, uint64_t* start, uint64_t* endOut) const
{
  unsigned char key[kPkfMaxKey + 1];
  int keyLength = 0;
  if (!MakeKey(path, key, &keyLength))
    return false;

  CIndexCursor cursor(*this, treeRoot);
  cursor.Need(1);
  if (*cursor.At() == 0)
    return false;

  // Counts the key bytes matched on the way down. It moves only when a whole label matches, so
  // siblings are compared from the same place.
  int position = 0;
  for (;;) {
    // An entry: skip, label, then a child list or a file marker.
    const uint64_t skip = cursor.Base128(32);
    const uint8_t* label = cursor.At();
    cursor.Need(skip + 1); // the next entry or the list's end must be inside
    const uint8_t* next = label + skip;

    int k = position;
    const uint8_t* l = label;
    bool matched = true;
    for (;; ++l, ++k) {
      if (l >= end)
        cursor.Fail("unterminated label");
      if (*l == 0)
        break;
      if (k >= keyLength || *l != key[k]) {
        matched = false;
        break;
      }
    }
    if (!matched) {
      // The skip leads over this entry and everything below it to its next sibling; a zero byte
      // there ends the list.
      cursor = CIndexCursor(*this, next);
      if (*next == 0)
        return false;
      continue;
    }

    position = k;
    cursor = CIndexCursor(*this, l + 1);
    cursor.Need(1);
    if (*cursor.At() != 0)
      continue; // descend into the child list
    // A file whose labels cover only the start of the key is not the one asked for.
    if (position != keyLength)
      return false;

    cursor.Fixed(1);
    uint64_t offset, size;
    if (version < kPkfVersionParts) {
      offset = cursor.Fixed(4);
      size = cursor.Fixed(4);
    } else if (version <= kPkfVersionReserved) {
      offset = cursor.Fixed(8);
      size = cursor.Fixed(4);
    } else {
      offset = cursor.Base128(64);
      size = cursor.Base128(32);
    }
    // No package holds more than its parts can: a location past them would
    // also overflow the seeks' arithmetic.
    if (offset > kPkfMaxParts * kPkfPartSize || size > kPkfMaxParts * kPkfPartSize - offset)
      cursor.Fail("file location out of range");
    // A single part is also the last one and may exceed kPkfPartSize, so it is exempt. With three
    // parts a file must end within 3 GiB.
    if (partCount > 1 && offset + size > partCount * kPkfPartSize)
      cursor.Fail("file location past the last part");
    *start = offset;
    *endOut = offset + size;
    return true;
  }
}

} // namespace Zarn::VirtualFileSystem
