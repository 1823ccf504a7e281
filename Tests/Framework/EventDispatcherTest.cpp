/*
 * Pins down the order and timing of event delivery by letting named recorders write into one
 * shared log. Global listeners hear every id and run before the subscribers of that id. Handlers
 * may add, remove or send from inside a call; such changes to the lists wait until the running
 * send is over. A removal takes one registration at a time, not all that a handler has.
 */
#include "Framework/Core/Application/ulEventDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Ulmara::CEventDispatcher;
using Ulmara::SEvent;

// Records every call into a shared log and runs an optional action.
struct Recorder : Ulmara::IEventHandler {
  // The log is held by reference, so entries of several recorders interleave in the order they
  // were called.
  Recorder(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void OnEvent(const SEvent* event) override
  {
    m_log.push_back(m_name + ":" + std::to_string(event->id));
    if (action)
      action(event);
  }
  std::string m_name;
  std::vector<std::string>& m_log;
  std::function<void(const SEvent*)> action;
};

class EventDispatcher : public ::testing::Test {
protected:
  CEventDispatcher dispatcher;
  std::vector<std::string> log;
};

TEST_F(EventDispatcher, ListenersRunBeforeSubscribersInRegistrationOrder)
{
  Recorder a("a", log), b("b", log), all1("all1", log), all2("all2", log);
  // Listeners and subscribers are registered alternately, so the log shows that listeners go first
  // and that each group keeps its own order.
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddGlobalHandler(&all1);
  dispatcher.AddHandler(&b, 9);
  dispatcher.AddGlobalHandler(&all2);
  dispatcher.Send(9);
  // Nobody subscribed to 10, so it reaches the two listeners alone.
  dispatcher.Send(10);
  EXPECT_EQ(log, (std::vector<std::string>{"all1:9", "all2:9", "a:9", "b:9", "all1:10", "all2:10"}));
}

TEST_F(EventDispatcher, HandlerRegisteredTwiceIsCalledTwice)
{
  Recorder a("a", log);
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddGlobalHandler(&a);
  dispatcher.Send(9);
  // Two subscriptions and one listener registration make three calls; nothing merges them.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventDispatcher, SelfRemovalTakesEffectAfterTheSend)
{
  Recorder a("a", log), b("b", log);
  // Removing the running handler must not disturb the loop that is calling it: b still gets the
  // first event, and a is absent from the second.
  a.action = [&](const SEvent*) { dispatcher.RemoveHandler(&a); };
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&b, 9);
  dispatcher.Send(9);
  dispatcher.Send(9);
  EXPECT_EQ(log, (std::vector<std::string>{"a:9", "b:9", "b:9"}));
}

TEST_F(EventDispatcher, HandlerAddedDuringSendMissesItAndNestedSends)
{
  Recorder a("a", log), late("late", log);
  bool added = false;
  a.action = [&](const SEvent* event) {
    // The flag makes this happen once; the second send of 9 would otherwise subscribe the late
    // handler again.
    if (event->id == 9 && !added) {
      added = true;
      dispatcher.AddHandler(&late, 9);
      dispatcher.AddHandler(&late, 11);
      // The nested send runs while the outer one is still going, so the subscription to 11 is not
      // yet in effect.
      dispatcher.Send(11);
    }
  };
  dispatcher.AddHandler(&a, 9);
  dispatcher.Send(9);
  EXPECT_EQ(log, (std::vector<std::string>{"a:9"}));
  dispatcher.Send(9);
  EXPECT_EQ(log, (std::vector<std::string>{"a:9", "a:9", "late:9"}));
}

TEST_F(EventDispatcher, RemovingAListenerKeepsItsIdSubscriptions)
{
  Recorder a("a", log);
  dispatcher.AddGlobalHandler(&a);
  dispatcher.AddHandler(&a, 64);
  // The handler is both listener and subscriber, and one removal takes the listener registration
  // alone: 64 still arrives, 65 does not.
  dispatcher.RemoveHandler(&a);
  dispatcher.Send(64);
  dispatcher.Send(65);
  EXPECT_EQ(log, (std::vector<std::string>{"a:64"}));
}

TEST_F(EventDispatcher, RemovingTheLastSubscriberErasesTheId)
{
  Recorder a("a", log);
  dispatcher.AddHandler(&a, 12);
  dispatcher.AddHandler(&a, 13);
  // One call removes the handler from both ids, and an id left without subscribers disappears.
  dispatcher.RemoveHandler(&a);
  EXPECT_FALSE(dispatcher.HasSubscribers(12));
  EXPECT_FALSE(dispatcher.HasSubscribers(13));
  dispatcher.AddHandler(&a, 12);
  dispatcher.Send(12);
  EXPECT_EQ(log, (std::vector<std::string>{"a:12"}));
  Recorder stranger("s", log);
  dispatcher.RemoveHandler(&stranger); // not registered: nothing happens
  EXPECT_TRUE(dispatcher.HasSubscribers(12));
}
} // namespace

namespace {

TEST_F(EventDispatcher, HandlerRemovedDuringASendAsListenerAndSubscriberFinishesThatSend)
{
  Recorder a("a", log);
  bool removed = false;
  a.action = [&](const SEvent*) {
    // Removes itself once, while it is being called as a listener; a second removal would take the
    // subscription too.
    if (!removed) {
      removed = true;
      dispatcher.RemoveHandler(&a);
    }
  };
  dispatcher.AddGlobalHandler(&a);
  dispatcher.AddHandler(&a, 64);
  dispatcher.Send(64); // as listener, then as subscriber
  dispatcher.Send(64); // the removal took only the listener registration
  dispatcher.Send(65);
  // Two calls come from the first send and one from the second; 65 finds neither a listener nor a
  // subscriber.
  EXPECT_EQ(log, (std::vector<std::string>{"a:64", "a:64", "a:64"}));
}

} // namespace

namespace {

// One removal takes one subscription of each id, the earliest; a deferred
// removal takes the same.
TEST_F(EventDispatcher, RemovalTakesTheFirstSubscriptionOfEachIdOnly)
{
  Recorder a("a", log), b("b", log);
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&b, 9);
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&a, 10);
  dispatcher.RemoveHandler(&a);
  dispatcher.Send(9);
  dispatcher.Send(10);
  // The earlier of the two subscriptions to 9 is gone, so the remaining one now runs after b.
  EXPECT_EQ(log, (std::vector<std::string>{"b:9", "a:9"}));
  EXPECT_FALSE(dispatcher.HasSubscribers(10));

  log.clear();
  dispatcher.RemoveHandler(&a);
  dispatcher.Send(9);
  EXPECT_EQ(log, (std::vector<std::string>{"b:9"}));
}

TEST_F(EventDispatcher, DeferredRemovalOfATwiceSubscribedHandlerTakesOne)
{
  Recorder a("a", log), remover("r", log);
  remover.action = [&](const SEvent* event) {
    // The removal is requested from inside a send of another id, so it is deferred.
    if (event->id == 20)
      dispatcher.RemoveHandler(&a);
  };
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&a, 9);
  dispatcher.AddHandler(&remover, 20);
  dispatcher.Send(20);
  dispatcher.Send(9);
  // One of two subscriptions is left after the first round; the second round takes it and 9 has no
  // subscribers.
  EXPECT_EQ(log, (std::vector<std::string>{"r:20", "a:9"}));
  dispatcher.Send(20);
  dispatcher.Send(9);
  EXPECT_EQ(log, (std::vector<std::string>{"r:20", "a:9", "r:20"}));
  EXPECT_FALSE(dispatcher.HasSubscribers(9));
}

} // namespace
