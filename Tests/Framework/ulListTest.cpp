/*
 * Drives a doubly linked list with public head, tail and count through pushes, pops, erasures,
 * removal by value and node swaps. Typically a test builds a small list, applies an operation and
 * hands the result to Contents, which returns the payload order and checks the links in both
 * directions on the way. Very short lists get their own tests because there one operation has to
 * update head and tail together.
 */
#include "Framework/Core/ulList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Ulmara::CList;

namespace {
using IntList = CList<int>;

// Walks both directions and checks the links agree with head, tail and count.
std::vector<int> Contents(const IntList& list)
{
  std::vector<int> forward;
  const IntList::Node* prev = nullptr;
  for (const IntList::Node* n = list.head; n; n = n->next) {
    // Holds for the head as well, where prev is still null, so a stale back link left by a removed
    // first node is caught.
    EXPECT_EQ(n->prev, prev);
    forward.push_back(n->payload);
    prev = n;
  }
  // After the loop prev is the last node reached, or null for an empty list, so this covers both
  // cases.
  EXPECT_EQ(list.tail, prev);
  EXPECT_EQ(int(forward.size()), list.count);
  std::vector<int> backward;
  for (const IntList::Node* n = list.tail; n; n = n->prev)
    backward.insert(backward.begin(), n->payload);
  EXPECT_EQ(forward, backward);
  return forward;
}

void ExpectEmpty(const IntList& list)
{
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
}

// The index is zero-based and must be below the count: the count itself gives null, and a larger
// index follows a null pointer.
IntList::Node* NodeAt(IntList& list, int index)
{
  IntList::Node* n = list.head;
  while (index-- > 0)
    n = n->next;
  return n;
}

void Fill(IntList& list, const std::vector<int>& values)
{
  for (int v : values)
    list.PushBack(v);
}
} // namespace

TEST(CList, OperationsOnAnEmptyListChangeNothing)
{
  const std::pair<const char*, std::function<void(IntList&)>> ops[] = {
      {"PopFront", [](IntList& l) { l.PopFront(); }},
      {"PopBack", [](IntList& l) { l.PopBack(); }},
      {"Clear", [](IntList& l) { l.Clear(); }},
      {"EraseAfter(null)", [](IntList& l) { l.EraseAfter(nullptr); }},
      {"EraseBefore(null)", [](IntList& l) { l.EraseBefore(nullptr); }},
      {"Remove", [](IntList& l) { EXPECT_FALSE(l.Remove(1)); }},
  };
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    IntList list;
    op(list);
    // The second run shows that the first left a list that still accepts the operation.
    op(list);
    ExpectEmpty(list);
  }
}

TEST(CList, RemovingTheOnlyNodeByAnyOperationEmptiesTheList)
{
  const std::pair<const char*, std::function<void(IntList&)>> ops[] = {
      {"PopFront", [](IntList& l) { l.PopFront(); }},
      {"PopBack", [](IntList& l) { l.PopBack(); }},
      {"Erase", [](IntList& l) { l.Erase(l.head); }},
      {"EraseAfter(null)", [](IntList& l) { l.EraseAfter(nullptr); }},
      {"EraseBefore(null)", [](IntList& l) { l.EraseBefore(nullptr); }},
      {"Remove", [](IntList& l) { EXPECT_TRUE(l.Remove(7)); }},
      {"Clear", [](IntList& l) { l.Clear(); }},
  };
  // Either push has to set both head and tail when it adds the first node, so the operations run
  // after both.
  for (bool front : {false, true}) {
    for (const auto& [name, op] : ops) {
      SCOPED_TRACE(std::string(name) + (front ? " after PushFront" : " after PushBack"));
      IntList list;
      if (front)
        list.PushFront(7);
      else
        list.PushBack(7);
      ASSERT_EQ(Contents(list), std::vector<int>{7});
      EXPECT_EQ(list.head, list.tail);
      op(list);
      ExpectEmpty(list);
    }
  }
}

TEST(CList, OneNodeOperationsThatKeepIt)
{
  IntList list;
  list.PushBack(7);
  // Nothing lies after the tail or before the head, so these two calls keep the node, unlike the
  // same calls with null in the test above, which remove it.
  list.EraseAfter(list.tail);
  list.EraseBefore(list.head);
  list.SwapNodes(list.head, list.head);
  EXPECT_FALSE(list.Remove(8));
  EXPECT_EQ(Contents(list), std::vector<int>{7});
}

TEST(CList, PushAtBothEnds)
{
  IntList list;
  list.PushBack(2);
  list.PushFront(1);
  list.PushBack(3);
  list.PushFront(0);
  EXPECT_EQ(Contents(list), (std::vector<int>{0, 1, 2, 3}));
  list.PopFront();
  list.PopBack();
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
}

TEST(CList, EraseAtEveryPosition)
{
  for (int index = 0; index < 3; ++index) {
    IntList list;
    Fill(list, {10, 11, 12});
    list.Erase(NodeAt(list, index));
    std::vector<int> expected{10, 11, 12};
    expected.erase(expected.begin() + index);
    EXPECT_EQ(Contents(list), expected) << index;
  }
}

TEST(CList, EraseAfter)
{
  IntList list;
  Fill(list, {1, 2, 3, 4});
  list.EraseAfter(list.tail); // nothing follows the tail
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4}));
  list.EraseAfter(list.head); // middle
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 4}));
  // Taken before the erase, to show that this same node becomes the tail.
  IntList::Node* beforeTail = list.tail->prev;
  list.EraseAfter(beforeTail); // the node before the tail becomes the tail
  EXPECT_EQ(list.tail, beforeTail);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3}));
  // Null stands for the place in front of the list, so the head is erased: {1, 3} becomes {3}.
  list.EraseAfter(nullptr);
  EXPECT_EQ(Contents(list), std::vector<int>{3});
}

TEST(CList, EraseBefore)
{
  IntList list;
  Fill(list, {1, 2, 3, 4, 5});
  list.EraseBefore(list.head); // nothing is in front of the head
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3, 4, 5}));
  list.EraseBefore(NodeAt(list, 2)); // middle
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 4, 5}));
  list.EraseBefore(NodeAt(list, 1)); // the head goes, its follower leads
  EXPECT_EQ(Contents(list), (std::vector<int>{3, 4, 5}));
  list.EraseBefore(nullptr); // none: the last node
  EXPECT_EQ(Contents(list), (std::vector<int>{3, 4}));
  list.EraseBefore(list.tail);
  EXPECT_EQ(Contents(list), std::vector<int>{4});
  list.EraseBefore(nullptr);
  ExpectEmpty(list);
}

TEST(CList, RemoveTakesTheFirstMatchingPointerOnly)
{
  int a = 0, b = 0;
  CList<int*> list;
  list.PushBack(&a);
  list.PushBack(nullptr); // null is a payload like any other
  list.PushBack(&a);
  list.PushFront(nullptr);
  EXPECT_EQ(list.count, 4);

  // The list is now null, &a, null, &a, so the tail is the second node holding &a, and the first
  // one is what Remove has to find.
  CList<int*>::Node* secondA = list.tail;
  EXPECT_FALSE(list.Remove(&b));
  EXPECT_EQ(list.count, 4);
  EXPECT_TRUE(list.Remove(&a));
  EXPECT_EQ(list.count, 3);
  EXPECT_EQ(list.tail, secondA); // the later duplicate stays
  // What is left is null, null, &a: the null payloads go one call at a time, and the third call
  // finds none.
  EXPECT_TRUE(list.Remove(nullptr));
  EXPECT_TRUE(list.Remove(nullptr));
  EXPECT_FALSE(list.Remove(nullptr));
  EXPECT_EQ(list.head, secondA);
  EXPECT_EQ(list.count, 1);
}

TEST(CList, SwapNodesInEveryArrangement)
{
  const int size = 4;
  // The 16 pairs cover a node with itself, neighbours in both orders, nodes further apart and both
  // ends of the list.
  for (int i = 0; i < size; ++i) {
    for (int j = 0; j < size; ++j) {
      SCOPED_TRACE(std::to_string(i) + "<->" + std::to_string(j));
      IntList list;
      Fill(list, {0, 1, 2, 3});
      IntList::Node* a = NodeAt(list, i);
      IntList::Node* b = NodeAt(list, j);
      list.SwapNodes(a, b);
      std::vector<int> expected{0, 1, 2, 3};
      std::swap(expected[i], expected[j]);
      EXPECT_EQ(Contents(list), expected);
      // Nodes move, payloads stay with their nodes.
      EXPECT_EQ(a->payload, i);
      // The order of payloads would look the same if the values had been exchanged; comparing node
      // addresses shows that the nodes were relinked.
      EXPECT_EQ(NodeAt(list, j), a);
      EXPECT_EQ(NodeAt(list, i), b);
    }
  }
}

TEST(CList, SwapNodesOfATwoNodeList)
{
  IntList list;
  Fill(list, {1, 2});
  // The two nodes are neighbours and also both ends, and they are passed in reverse order, so the
  // links, head and tail all change at once.
  list.SwapNodes(list.tail, list.head);
  EXPECT_EQ(Contents(list), (std::vector<int>{2, 1}));
  list.SwapNodes(list.head, list.tail);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2}));
}

TEST(CList, ClearingPointersLeavesTheObjectsAlive)
{
  std::vector<std::unique_ptr<std::string>> owned;
  CList<std::string*> list;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(std::make_unique<std::string>("item" + std::to_string(i)));
    list.PushBack(owned.back().get());
  }
  list.Clear();
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(*owned[2], "item2"); // still readable (AddressSanitizer would catch a free)
  // The cleared list has to take new nodes.
  list.PushBack(owned[0].get());
  EXPECT_EQ(list.count, 1);
}

TEST(CList, RecordsAreHeldByValue)
{
  struct SRecord {
    int words[5];
    // Equality looks at the first word only, so Remove finds {1, 2, 3, 4, 5} when given {1, 0, 0,
    // 0, 0}.
    bool operator==(const SRecord& other) const { return words[0] == other.words[0]; }
  };
  CList<SRecord> list;
  SRecord r{{1, 2, 3, 4, 5}};
  list.PushBack(r);
  // Changes the local record after the push; the list must still hold the old 5.
  r.words[4] = 99;
  EXPECT_EQ(list.head->payload.words[4], 5);
  EXPECT_TRUE(list.Remove(SRecord{{1}}));
  EXPECT_EQ(list.count, 0);
}
