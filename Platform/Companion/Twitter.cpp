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
  if (g_twitterAnswered.exchange(true))
    return kNoResult;
  const std::string answer = ReadAnswer("twitter-result");
  return answer == "error" ? kError : answer == "followed" ? kFollowed : kNoResult;
}

} // namespace Platform::Companion::Twitter
