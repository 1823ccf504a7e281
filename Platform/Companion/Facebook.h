#pragma once
#include <string>

// Stand-in for the companion component's social-network object: no network
// is asked; a login answers as the "facebook-login" answer says ("success"
// logs in as "facebook-user-id", anything else cancels).
namespace Platform::Companion::Facebook {

enum LoginResult : int { kNoLoginResult = 0, kLoginSucceeded = 1, kLoginCancelled = 2 };

// Forgets the session and any answer not yet taken.
void Activate();
std::string GetUserId();
bool IsLoggedIn();
void Login();
void RefreshSession();
// The last login's answer, once; then kNoLoginResult.
int TakeLoginResult();
// The companion's reset request; the stand-in only counts them.
void RequestReset();
int GetResetRequests();

} // namespace Platform::Companion::Facebook
