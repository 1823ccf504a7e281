/*
 * Builds a mail link from the configured mailbox and the dictionary texts and hands it to the
 * system to open. SendSubscriptionMail also raises a flag, which the next
 * QueueSubscriptionConfirmation takes to queue ConfirmSubscription, and that shows the thanks if
 * the save allows it.
 */
#include "Src/Game/ovSubscriptionMail.h"

#include "Framework/Core/Application/ulEventDispatcher.h"
#include "Framework/Core/ulString.h"
#include "Platform/Companion/Communicator.h"
#include "Platform/Companion/Utils.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovDictionaryList.h"
#include "Src/Game/ovGameConfig.h"
#include "Src/Game/ovGameData.h"
#include "Src/Game/ovPendingCalls.h"
#include "Src/Game/ovResources.h"
#include "Src/Game/ovUserEvents.h"
#include "Src/Save/ovSaveData.h"
#include "ZarN/ZLanguage.h"
#include "ZarN/ZOsServices.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <tinyxml2.h>

namespace Ovenfly {
namespace {

constexpr const char* kGameId = "53";
constexpr int kSubscriptionThanksMessage = 25;

// Atomic because the game thread sets it and the UI thread takes it.
std::atomic<bool> g_subscriptionMailSent{false};

// Anything else could add headers or recipients to the link.
bool IsPlainMailbox(const std::string& address)
{
  const size_t at = address.find('@');
  // One '@' with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" do not.
  return at != std::string::npos && at > 0 && at + 1 < address.size() && address.find('@', at + 1) == std::string::npos &&
         std::all_of(address.begin(), address.end(), [](unsigned char c) {
           // The unsigned char parameter matters: isalnum is undefined for negative values, which
           // a plain char can hold for non-ASCII bytes.
           return std::isalnum(c) || c == '@' || c == '.' || c == '-' || c == '_' || c == '+';
         });
}

std::string NewsletterMailbox()
{
  std::string mailbox;
  WithXmlFile(kGameConfig, [&mailbox](const tinyxml2::XMLElement* root) {
    const char* value = root ? root->Attribute("NewsletterMailbox") : nullptr;
    mailbox = value ? value : "";
  });
  return mailbox;
}

} // namespace

bool HasNewsletterMailbox() { return IsPlainMailbox(NewsletterMailbox()); }

std::string BuildSubscriptionLink(const std::string& mailbox, const std::string& subject, const std::string& body)
{
  if (!IsPlainMailbox(mailbox))
    return {};
  // Unescaped, an '&' in either text would start another field of the link.
  const std::string escapedSubject = Platform::Companion::Utils::EscapeText(subject);
  const std::string escapedBody = Platform::Companion::Utils::EscapeText(body);
  std::string link = Ulmara::CString::Format("mailto:%s?subject=%s&body=%s", mailbox.c_str(), escapedSubject.c_str(),
                                             escapedBody.c_str())
                         .c_str();
  // The cut may split an escape; half of one would reach the mail program
  // as a broken character.
  const size_t percent = link.find('%', link.size() >= 2 ? link.size() - 2 : 0);
  // The search covers the last two characters: a link ending in "%2" loses both, one ending in
  // "%20" stays whole.
  if (percent != std::string::npos)
    link.resize(percent);
  return link;
}

void SendSubscriptionMail()
{
  CGameData* game = g_pGameData;
  const SLoadedDictionary* dictionary = game ? game->GetMainDictionary() : nullptr;
  if (!dictionary)
    return;
  const SSaveData* save = game->GetSaveData();
  const int language = save && save->language >= 0 && save->language < Zarn::kLanguageCount ? save->language : 0;
  const char* languageCode = Zarn::GetLanguageBaseCode(language);
  // The body comes last in the link, so a cut for length removes the language and the ids before
  // the translated text.
  const std::string body = std::string(dictionary->GetTextOrEmpty("SUBSCRIPTION_MAIL_BODY")) + "\nDeviceID: " +
                           Platform::Companion::Communicator::GetDeviceId() + ", GameID: " + kGameId +
                           ", Language: " + (languageCode ? languageCode : "");
  const std::string link = BuildSubscriptionLink(NewsletterMailbox(), dictionary->GetTextOrEmpty("SUBSCRIPTION_MAIL_TITLE"), body);
  // Leaving here skips the event and the flag, so a call that opens no mail leads to no thanks.
  if (link.empty()) {
    Platform::System::LogTagged("Newsletter", "No plain NewsletterMailbox in the game configuration; no mail opened");
    return;
  }
  if (Ulmara::CEventDispatcher* dispatcher = game->GetDispatcher())
    dispatcher->Send(int(EUserEventType::NewsletterSubscribed));
  // Set before the link opens, so that an activation straight afterwards already finds it.
  g_subscriptionMailSent = true;
  Zarn::OpenUrl(link.c_str());
}

void QueueSubscriptionConfirmation()
{
  // Reading and clearing in one step lets one mail queue one confirmation, however many
  // activations follow.
  if (g_subscriptionMailSent.exchange(false))
    QueuePendingCall(ConfirmSubscription);
}

void ConfirmSubscription()
{
  CGameData* game = g_pGameData;
  const SSaveData* save = game ? game->GetSaveData() : nullptr;
  if (save && save->unlockDialogFlag != 0)
    game->QueueResultMessage(kSubscriptionThanksMessage, 0, 0, 0, true, true);
}

} // namespace Ovenfly
