#pragma once
#include "ZarN/ZFatal.h"

#include <cstdint>
#include <cstring>

namespace Ulmara {

// Chained hash table keyed by text compared without regard to ASCII letter case
// (look-ups see at most 255 bytes of a key). Insert never looks for an existing
// key; the first entry of a key shadows later ones. Entries also form a list in
// insertion order, walked from first along nextInOrder.
template <typename V, int N>
class CHashTable {
public:
  struct SEntry {
    char* key; // upper-cased copy
    SEntry* nextInBucket;
    SEntry* bucketTail; // in a chain's first entry: the chain's last entry
    SEntry* prevInOrder;
    SEntry* nextInOrder;
    V value;
  };

  static constexpr int kMaxKeyLength = 255;

  int bucketCount = N;
  int count = 0;
  SEntry** buckets;
  SEntry* first = nullptr;
  SEntry* last = nullptr;

  CHashTable() : buckets(new SEntry*[N]()) {}
  CHashTable(const CHashTable&) = delete;
  CHashTable& operator=(const CHashTable&) = delete;
  ~CHashTable()
  {
    Clear();
    delete[] buckets;
  }

  // Bucket of an already upper-cased key. Bytes count as signed values.
  static int Hash(const char* key)
  {
    uint32_t h = 0;
    for (const char* p = key; *p; ++p) {
      h = h * 32u + uint32_t(int32_t(static_cast<signed char>(*p)));
      if (h >= 0x3FFFFE0u)
        h %= uint32_t(N);
    }
    return int(h < uint32_t(N) ? h : h % uint32_t(N));
  }

  SEntry* Insert(const char* key, const V& value)
  {
    ZARN_CHECK(key, "Null key inserted into a hash table");
    const size_t length = std::strlen(key);
    char* stored = new char[length + 1];
    for (size_t i = 0; i <= length; ++i)
      stored[i] = Upper(key[i]);

    SEntry* entry = new SEntry{stored, nullptr, nullptr, last, nullptr, value};
    SEntry*& chain = buckets[Hash(stored)];
    if (chain) {
      chain->bucketTail->nextInBucket = entry;
      chain->bucketTail = entry;
    } else {
      chain = entry;
      entry->bucketTail = entry;
    }
    if (last)
      last->nextInOrder = entry;
    else
      first = entry;
    last = entry;
    ++count;
    return entry;
  }

  SEntry* Find(const char* key) const
  {
    if (!key)
      return nullptr;
    char upper[kMaxKeyLength + 1];
    UpperKey(key, upper);
    for (SEntry* entry = buckets[Hash(upper)]; entry; entry = entry->nextInBucket) {
      if (std::strcmp(entry->key, upper) == 0)
        return entry;
    }
    return nullptr;
  }

  // Unlinks and frees the entry that Find would answer; false when there is none.
  bool Remove(const char* key)
  {
    if (!key)
      return false;
    char upper[kMaxKeyLength + 1];
    UpperKey(key, upper);
    SEntry*& chain = buckets[Hash(upper)];
    SEntry* before = nullptr;
    for (SEntry* entry = chain; entry; before = entry, entry = entry->nextInBucket) {
      if (std::strcmp(entry->key, upper) != 0)
        continue;
      if (!before) {
        chain = entry->nextInBucket;
        if (chain)
          chain->bucketTail = entry->bucketTail;
      } else {
        before->nextInBucket = entry->nextInBucket;
        if (chain->bucketTail == entry)
          chain->bucketTail = before;
      }
      if (entry->prevInOrder)
        entry->prevInOrder->nextInOrder = entry->nextInOrder;
      else
        first = entry->nextInOrder;
      if (entry->nextInOrder)
        entry->nextInOrder->prevInOrder = entry->prevInOrder;
      else
        last = entry->prevInOrder;
      --count;
      Free(entry);
      return true;
    }
    return false;
  }

  // The entry at a position of the insertion order, or null.
  SEntry* EntryAt(int index) const
  {
    SEntry* entry = first;
    for (int i = 0; entry && i < index; ++i)
      entry = entry->nextInOrder;
    return index < 0 ? nullptr : entry;
  }

  void Clear()
  {
    for (int b = 0; b < N; ++b) {
      for (SEntry* entry = buckets[b]; entry;) {
        SEntry* next = entry->nextInBucket;
        Free(entry);
        entry = next;
      }
      buckets[b] = nullptr;
    }
    count = 0;
    first = last = nullptr;
  }

private:
  static char Upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

  static void UpperKey(const char* key, char (&upper)[kMaxKeyLength + 1])
  {
    int i = 0;
    for (; i < kMaxKeyLength && key[i]; ++i)
      upper[i] = Upper(key[i]);
    upper[i] = '\0';
  }

  static void Free(SEntry* entry)
  {
    delete[] entry->key;
    delete entry;
  }
};

} // namespace Ulmara
