#include "Src/Game/ovPlatformResults.h"

#include "Platform/Companion/CheckForUpdate.h"
#include "Platform/Companion/Facebook.h"
#include "Platform/Companion/Offers.h"
#include "Platform/Companion/Points.h"
#include "Platform/Companion/Twitter.h"
#include "Platform/System/Log.h"

#include <utility>

namespace Ovenfly {
namespace {

PlatformResultHandlers g_resultHandlers;

} // namespace

void SetPlatformResultHandlers(PlatformResultHandlers handlers) { g_resultHandlers = std::move(handlers); }

PlatformResultHandlers GetPlatformResultHandlers() { return g_resultHandlers; }

void PollPlatformResults()
{
  namespace Companion = Platform::Companion;
  if (const int login = Companion::Facebook::TakeLoginResult(); login && g_resultHandlers.facebookLogin)
    g_resultHandlers.facebookLogin(login);
  if (const int followed = Companion::Twitter::TakeResult(); followed && g_resultHandlers.twitter)
    g_resultHandlers.twitter(followed);
  if (const auto update = Companion::CheckForUpdate::TakeResult(); update && g_resultHandlers.updateCheck)
    g_resultHandlers.updateCheck(*update);
  if (const auto offer = Companion::Offers::TakeOffer(); offer && g_resultHandlers.offerReceived)
    g_resultHandlers.offerReceived(offer->id, offer->reserved, offer->minutes, offer->json);
  if (const auto values = Companion::Offers::TakeOfferValues(); values && g_resultHandlers.offerValues)
    g_resultHandlers.offerValues(values->first, values->second);
  if (const auto award = Companion::Points::TakeAward()) {
    if (!g_resultHandlers.pointsReceived || !g_resultHandlers.pointsReceived(award->name, award->amount, award->currency))
      Platform::System::LogTagged("Companion", "points \"%s\" were not taken up", award->name.c_str());
  }
}

} // namespace Ovenfly
