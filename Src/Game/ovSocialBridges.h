#pragma once
#include <string>

namespace Ovenfly {

// What the social-network helper's listeners hear of a cancelled login.
inline constexpr const char* kLoginCanceled = "Facebook login canceled";

// The exit dialog's part in the short-message network's follow answer.
class IFollowAnswerDialog {
public:
  virtual ~IFollowAnswerDialog() = default;
  virtual void SetFollowAnswered() = 0;
  // Once per record; sets the follow-answered flag too.
  virtual void GrantFollowReward() = 0;
};

// Game thread, queued by a window activation: the helper's pending action,
// when the record's social-pending flag is set.
void RunPendingSocialAction();
// Both run the social-network object's operation on the UI thread.
void PostFacebookLogin();
void PostFacebookRefresh();
// The social-network object's user id; empty when not logged in.
std::string GetFacebookUserId();
// Game thread, each frame: the social-network login and the short-message
// network's follow answers.
void PollSocialResults();

} // namespace Ovenfly
