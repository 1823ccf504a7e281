// The backend companion's answers reach the game in the frame's poll of the
// platform calls.
#include <gtest/gtest.h>

#include "Platform/Companion/HandlerQueue.h"
#include "Src/Game/ovPendingCalls.h"

#include <string>
#include <vector>

namespace {

TEST(CompanionHandlerPoll, HandlersRunInOrderAfterThePlatformCalls)
{
  std::vector<std::string> order;
  Platform::Companion::PostHandler([&] { order.push_back("companion 1"); });
  Ovenfly::QueuePendingCall([&] { order.push_back("platform"); });
  Platform::Companion::PostHandler([&] { order.push_back("companion 2"); });
  Ovenfly::RunDeferredCalls();
  EXPECT_EQ(order, (std::vector<std::string>{"platform", "companion 1", "companion 2"}));
  Ovenfly::RunDeferredCalls();
  EXPECT_EQ(order.size(), 3u);
}

} // namespace
