#include <gtest/gtest.h>

#include "RVS/Utils/ListenerList.h"

#include <string>
#include <vector>

namespace {

using RVS::Utils::ListenerList;

TEST(RvsListenerList, OnceListenerHearsOnlyTheNextNotification)
{
  ListenerList<int> list;
  std::vector<std::string> heard;
  list.Add([&](int n) { heard.push_back("once " + std::to_string(n)); }, true);
  list.Add([&](int n) { heard.push_back("stays " + std::to_string(n)); });
  list.Notify(1);
  list.Notify(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"once 1", "stays 1", "stays 2"}));
  EXPECT_EQ(list.Count(), 1u);
}

TEST(RvsListenerList, ListenerAddedDuringANotificationHearsTheNextOne)
{
  ListenerList<int> list;
  std::vector<int> added;
  list.Add(
    [&](int) {
      list.Add([&](int n) { added.push_back(n); });
      list.AddTracked([](int) {});
    },
    true);
  list.Notify(1);
  EXPECT_TRUE(added.empty());
  list.Notify(2);
  EXPECT_EQ(added, std::vector<int>{2});
}

TEST(RvsListenerList, ReleasedTrackedListenerIsSkippedAndDropped)
{
  ListenerList<> list;
  int kept = 0, released = 0;
  auto keptHandle = list.AddTracked([&] { ++kept; });
  auto releasedHandle = list.AddTracked([&] { ++released; });
  releasedHandle.reset();
  list.Notify();
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(released, 0);
  EXPECT_EQ(list.Count(), 0u);
  // A tracked listener is called once even while its handle is kept.
  list.Notify();
  EXPECT_EQ(kept, 1);
}

TEST(RvsListenerList, ALastingTrackedListenerHearsEveryNotificationUntilReleased)
{
  ListenerList<> list;
  int heard = 0;
  auto handle = list.AddTracked([&] { ++heard; }, false);
  list.Notify();
  list.Notify();
  EXPECT_EQ(heard, 2);
  handle.reset();
  list.Notify();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(list.Count(), 0u);
}

TEST(RvsListenerList, TrackedListenersComeBeforeOwnedOnesEachInOrder)
{
  ListenerList<std::string> list;
  std::vector<std::string> order;
  list.Add([&](const std::string& e) { order.push_back("owned1 " + e); });
  auto first = list.AddTracked([&](const std::string& e) { order.push_back("tracked1 " + e); });
  list.Add([&](const std::string& e) { order.push_back("owned2 " + e); });
  auto second = list.AddTracked([&](const std::string& e) { order.push_back("tracked2 " + e); });
  list.Notify("x");
  EXPECT_EQ(order, (std::vector<std::string>{"tracked1 x", "tracked2 x", "owned1 x", "owned2 x"}));
}

TEST(RvsListenerList, EmptyListNotifiesNobodyAndStaysEmpty)
{
  ListenerList<int, bool> list;
  list.Notify(3, true);
  EXPECT_EQ(list.Count(), 0u);
}

} // namespace
