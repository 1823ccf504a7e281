#pragma once

// Stand-in for the companion component's short-message-network object: the
// "twitter-result" answer ("error" or "followed") is given once after each
// activation, on the first call that finds it in the answers.
namespace Platform::Companion::Twitter {

enum Result : int { kNoResult = 0, kError = 1, kFollowed = 2 };

void Activate();
int TakeResult();

} // namespace Platform::Companion::Twitter
