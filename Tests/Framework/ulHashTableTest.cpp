/*
 * Checks a hash table with string keys that keeps its entries in two linked structures at once: a
 * chain for each bucket, used by look-ups, and one list in order of insertion. Keys are
 * upper-cased when stored, and equal keys may occur more than once. The tests cover the hash
 * values, duplicates, long and null keys, and the links left behind by Clear and Remove.
 */
#include "Framework/Core/ulHashTable.h"

#include "Tests/Common/FatalCatcher.h"

#include <string>
#include <vector>

using Ulmara::CHashTable;

namespace {
// Walks the insertion list from both ends and expects the same keys and the stored count, so a
// broken back link fails here even when the forward walk looks right.
template <typename Table>
std::vector<std::string> KeysInOrder(const Table& table)
{
  std::vector<std::string> keys;
  for (auto* e = table.first; e; e = e->nextInOrder)
    keys.push_back(e->key);
  std::vector<std::string> backward;
  for (auto* e = table.last; e; e = e->prevInOrder)
    backward.insert(backward.begin(), e->key);
  EXPECT_EQ(keys, backward);
  EXPECT_EQ(int(keys.size()), table.count);
  return keys;
}
} // namespace

TEST(CHashTable, KeysAreStoredUpperCasedAndFoundWithoutRegardToCase)
{
  CHashTable<int, 113> table;
  EXPECT_EQ(table.bucketCount, 113);
  auto* entry = table.Insert("System", 5);
  EXPECT_STREQ(entry->key, "SYSTEM");
  EXPECT_EQ(table.Find("system"), entry);
  EXPECT_EQ(table.Find("SYSTEM"), entry);
  EXPECT_EQ(table.Find("sYsTeM"), entry);
  EXPECT_EQ(table.Find("systems"), nullptr);
  EXPECT_EQ(table.Find(nullptr), nullptr);
  EXPECT_EQ(entry->value, 5);
}

TEST(CHashTable, BucketOfAKey)
{
  // h = h * 32 + signed byte, reduced modulo N once it reaches 0x3FFFFE0.
  EXPECT_EQ((CHashTable<int, 113>::Hash("AB")), 65 * 32 + 66 - 113 * 18);
  EXPECT_EQ((CHashTable<int, 113>::Hash("SYSTEM")), 30); // reduced after 'E': 90035909 % 113 = 108
  // The same intermediate value 90035909 leaves 2 modulo 13, then 2 * 32 + 77 = 141 and 141 % 13 =
  // 11.
  EXPECT_EQ((CHashTable<int, 13>::Hash("SYSTEM")), 11);
  EXPECT_EQ((CHashTable<int, 113>::Hash("\xFF")), 15); // 0xFFFFFFFF % 113
  EXPECT_EQ((CHashTable<int, 113>::Hash("")), 0);
  EXPECT_EQ((CHashTable<int, 1>::Hash("anything")), 0);

  CHashTable<int, 113> table;
  auto* entry = table.Insert("Ab", 1);
  EXPECT_EQ(table.buckets[112], entry);
}

TEST(CHashTable, BytesAbove7FHashAsNegativeAndAreNotCaseFolded)
{
  CHashTable<int, 113> table;
  // The literal is in two parts because "a" is a hex digit and would otherwise be read as part of
  // the escape.
  auto* lower = table.Insert("\xE9" "a", 1); // é in Latin-1
  auto* upper = table.Insert("\xC9" "A", 2); // É
  // 0xE9 is -23 as a signed byte and wraps to 0xFFFFFFE9, which leaves 106 modulo 113. Then 106 *
  // 32 + 65 = 3457, and 3457 % 113 = 67.
  EXPECT_EQ(table.buckets[67], lower);
  EXPECT_EQ(table.Find("\xE9" "A"), lower);
  EXPECT_EQ(table.Find("\xC9" "a"), upper);
}

TEST(CHashTable, SameKeyTwiceMakesTwoEntriesAndTheFirstWins)
{
  CHashTable<int, 113> table;
  auto* first = table.Insert("Group", 1);
  auto* second = table.Insert("GROUP", 2);
  EXPECT_NE(first, second);
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(table.Find("group"), first);
  EXPECT_EQ(first->nextInBucket, second);
  // The head of a chain holds the pointer to its tail, so a new entry can be appended without
  // walking the chain.
  EXPECT_EQ(first->bucketTail, second);
}

TEST(CHashTable, KeepsInsertionOrderAcrossBuckets)
{
  CHashTable<int, 113> table;
  const std::vector<std::string> keys{"zeta", "Alpha", "mid", "b", "Zeta"};
  for (size_t i = 0; i < keys.size(); ++i)
    table.Insert(keys[i].c_str(), int(i));
  EXPECT_EQ(KeysInOrder(table), (std::vector<std::string>{"ZETA", "ALPHA", "MID", "B", "ZETA"}));
  EXPECT_EQ(table.EntryAt(0), table.first);
  EXPECT_EQ(table.EntryAt(3)->value, 3);
  EXPECT_EQ(table.EntryAt(4), table.last);
  EXPECT_EQ(table.EntryAt(5), nullptr);
  EXPECT_EQ(table.EntryAt(-1), nullptr);
}

TEST(CHashTable, LookUpsSeeAtMost255Bytes)
{
  CHashTable<int, 113> table;
  const std::string fits(255, 'k');
  const std::string tooLong(256, 'k');
  auto* found = table.Insert(fits.c_str(), 1);
  table.Insert(tooLong.c_str(), 2);
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(table.Find(fits.c_str()), found);
  // The long key is cut to 255 bytes for the look-up, so it finds the short one.
  EXPECT_EQ(table.Find(tooLong.c_str()), found);

  CHashTable<int, 113> onlyLong;
  onlyLong.Insert(tooLong.c_str(), 2);
  // The stored key keeps all 256 bytes while the look-up compares only 255, so the two differ.
  EXPECT_EQ(onlyLong.Find(tooLong.c_str()), nullptr);
}

TEST(CHashTable, SingleBucketChainsEverything)
{
  CHashTable<const char*, 1> table;
  table.Insert("one", "1");
  table.Insert("two", "2");
  table.Insert("three", "3");
  EXPECT_EQ(table.buckets[0]->bucketTail, table.last);
  EXPECT_STREQ(table.Find("TWO")->value, "2");
  EXPECT_EQ(table.Find("four"), nullptr);
}

TEST(CHashTable, ClearKeepsTheTableUsable)
{
  CHashTable<int, 13> table;
  // With 40 keys in 13 buckets at least one chain has four entries or more, so Clear has to deal
  // with chains and not just single entries.
  for (int i = 0; i < 40; ++i)
    table.Insert(("key" + std::to_string(i)).c_str(), i);
  table.Clear();
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.first, nullptr);
  EXPECT_EQ(table.last, nullptr);
  for (int b = 0; b < 13; ++b)
    EXPECT_EQ(table.buckets[b], nullptr);
  EXPECT_EQ(table.Find("key1"), nullptr);
  table.Insert("key1", 7);
  EXPECT_EQ(table.Find("KEY1")->value, 7);
  EXPECT_EQ(KeysInOrder(table), std::vector<std::string>{"KEY1"});
}

TEST(CHashTable, RemoveUnlinksFromChainAndOrder)
{
  // One bucket, so removal at the chain's head, middle and tail is exercised.
  for (const char* victim : {"a", "b", "c"}) {
    SCOPED_TRACE(victim);
    CHashTable<int, 1> table;
    table.Insert("a", 1);
    table.Insert("b", 2);
    table.Insert("c", 3);
    EXPECT_TRUE(table.Remove(victim));
    EXPECT_EQ(table.Find(victim), nullptr);
    EXPECT_EQ(table.count, 2);
    // Removing "a" must hand the tail pointer to the new head "b", and removing "c" must move it
    // back to "b". If either went wrong, "d" would be missing from the chain or hang in the wrong
    // place.
    table.Insert("d", 4); // lands after the chain's (possibly new) tail
    std::vector<std::string> chain;
    for (auto* e = table.buckets[0]; e; e = e->nextInBucket)
      chain.push_back(e->key);
    // With a single bucket the chain and the insertion list hold the same entries in the same
    // order, so they can be compared directly.
    EXPECT_EQ(chain, KeysInOrder(table));
    EXPECT_EQ(table.buckets[0]->bucketTail, table.last);
  }

  CHashTable<int, 113> table;
  table.Insert("Twice", 1);
  table.Insert("twice", 2);
  EXPECT_FALSE(table.Remove("absent"));
  EXPECT_FALSE(table.Remove(nullptr));
  EXPECT_TRUE(table.Remove("TWICE"));
  EXPECT_EQ(table.Find("twice")->value, 2); // the shadowed entry shows again
  EXPECT_TRUE(table.Remove("twice"));
  EXPECT_EQ(table.count, 0);
  EXPECT_EQ(table.first, nullptr);
  EXPECT_EQ(table.last, nullptr);
}

TEST(CHashTable, NullKeyInsertIsFatal)
{
  CHashTable<int, 13> table;
  SR_EXPECT_FATAL(table.Insert(nullptr, 1), "Null key inserted into a hash table");
  // The key is checked before anything is linked or counted, so the table is unchanged after the
  // error.
  EXPECT_EQ(table.count, 0);
}
