#include "Platform/Companion/Twitter.h"

#include "Platform/Companion/Answers.h"

#include <atomic>
#include <string>

namespace Platform::Companion::Twitter {
namespace {

std::atomic<bool> g_twitterAnswered{true};

} // namespace

void Activate() { g_twitterAnswered = false; }

int TakeResult()
{
  if (g_twitterAnswered)
    return kNoResult;
  // The player may follow at any time after activation: until an answer is
  // there, later frames look again.
  const std::string answer = ReadAnswer("twitter-result");
  const int result = answer == "error" ? kError : answer == "followed" ? kFollowed : kNoResult;
  if (result != kNoResult && g_twitterAnswered.exchange(true))
    return kNoResult;
  return result;
}

} // namespace Platform::Companion::Twitter
