#pragma once
#include <cstddef>
#include <cstdint>

// The index of a PKF package: a small header, a sorted table of extensions
// and a tree of name pieces whose leaves locate the files in the data parts.
namespace Zarn::VirtualFileSystem {

constexpr uint16_t kPkfVersion32 = 0x0100;     // one part; u32 offset and size
constexpr uint16_t kPkfVersionParts = 0x0101;  // part count; u64 offset, u32 size
constexpr uint16_t kPkfVersionReserved = 0x0102; // adds a reserved word
constexpr uint16_t kPkfVersionBase128 = 0x0103; // base-128 offset and size
constexpr uint64_t kPkfPartSize = 1ull << 30;  // every part but the last
constexpr int kPkfMaxParts = 100;              // parts are named .P00 to .P99
constexpr int kPkfMaxKey = 254;                // longest key that can be stored
constexpr int kPkfMaxExtensions = 254;         // the no-extension code is one more

// A path as stored in a package: ASCII letters upper case, '\\' separators.
inline char PkfMapChar(char c)
{
  if (c >= 'a' && c <= 'z')
    return static_cast<char>(c - 'a' + 'A');
  return c == '/' ? '\\' : c;
}

struct SPkfIndex {
  uint16_t version = 0;
  int32_t reserved = -1;
  const char* extensions = nullptr;
  uint8_t noExtensionCode = 1;
  const uint8_t* treeRoot = nullptr;
  uint8_t partCount = 0;

  const uint8_t* begin = nullptr; // the whole index, for bounds checks
  const uint8_t* end = nullptr;
  const char* name = "";          // for messages

  // Fills the fields from the index bytes; a damaged header is fatal.
  void Parse(const void* indexBytes, size_t size);
  // Absolute offsets of the file in the concatenated data parts. A damaged
  // tree is fatal; a path that is not stored is not.
  bool Find(const char* path, uint64_t* start, uint64_t* end) const;

  // The stored key of a path: false when its extension is not known or the
  // key would be longer than kPkfMaxKey. key must hold kPkfMaxKey bytes.
  bool MakeKey(const char* path, unsigned char* key, int* keyLength) const;

private:
  [[noreturn]] void Damaged(const char* what) const;
};

} // namespace Zarn::VirtualFileSystem
