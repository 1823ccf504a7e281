#pragma once
#include <string>

// The newsletter subscription: a mail the player sends from their own mail
// program, confirmed in the game at the next window activation.
namespace Ovenfly {

// Game thread. Opens a mail to the mailbox that "NewsletterMailbox" of the
// game configuration names, with the player's device, game and language in
// its body, and sends NewsletterSubscribed. Without a plain address nothing
// opens.
void SendSubscriptionMail();
// Whether the game configuration names a plain address to write to.
bool HasNewsletterMailbox();
// The link the mail opens; empty without a plain mailbox address. At most
// 1,023 characters, never ending inside an escape.
std::string BuildSubscriptionLink(const std::string& mailbox, const std::string& subject, const std::string& body);
// UI thread, at a window activation: queues the confirmation once after a
// mail.
void QueueSubscriptionConfirmation();
// Game thread: the thank-you message when the record says subscribed.
void ConfirmSubscription();

} // namespace Ovenfly
