/*
 * Keeps a simulated login session under one mutex. Login settles the user id and the result at
 * once from the configured answers, and the program then polls TakeLoginResult instead of
 * receiving a callback.
 */
#include "Platform/Companion/Facebook.h"

#include "Platform/Companion/Answers.h"

#include <mutex>
#include <utility>

namespace Platform::Companion::Facebook {
namespace {

std::mutex g_facebookMutex;
std::string g_userId;
int g_loginResult = kNoLoginResult;
int g_resetRequests = 0;

} // namespace

void Activate()
{
  std::lock_guard lock(g_facebookMutex);
  g_userId.clear();
  g_loginResult = kNoLoginResult;
}

std::string GetUserId()
{
  std::lock_guard lock(g_facebookMutex);
  return g_userId;
}

bool IsLoggedIn()
{
  std::lock_guard lock(g_facebookMutex);
  return !g_userId.empty();
}

void Login()
{
  const std::string userId = ReadAnswer("facebook-user-id");
  // A "success" without a user id counts as cancelled, since an empty g_userId is what IsLoggedIn
  // reads as logged out.
  const bool success = ReadAnswer("facebook-login") == "success" && !userId.empty();
  std::lock_guard lock(g_facebookMutex);
  g_userId = success ? userId : std::string();
  g_loginResult = success ? kLoginSucceeded : kLoginCancelled;
}

// The session lives as long as the process; there is nothing to renew.
void RefreshSession() {}

int TakeLoginResult()
{
  std::lock_guard lock(g_facebookMutex);
  // Reading and clearing under one lock hands a result to a single caller.
  return std::exchange(g_loginResult, kNoLoginResult);
}

void RequestReset()
{
  std::lock_guard lock(g_facebookMutex);
  ++g_resetRequests;
}

int GetResetRequests()
{
  std::lock_guard lock(g_facebookMutex);
  return g_resetRequests;
}

} // namespace Platform::Companion::Facebook
