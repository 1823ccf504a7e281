/*
 * Holds one offer and one pair of offer values until somebody takes them. Activate parses both
 * from the configured answers, Create stores the callback and posts Deliver, and Deliver later
 * empties the two slots into that callback. The Take functions use the same slots, so a program
 * that polls first leaves nothing for the callback.
 */
#include "Platform/Companion/Offers.h"

#include "Platform/Companion/AdSystemCallbacks.h"
#include "Platform/Companion/Answers.h"
#include "Platform/Companion/HandlerQueue.h"
#include "Platform/Companion/PlatformText.h"
#include "Platform/System/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Platform::Companion::Offers {
namespace {

std::mutex g_offersMutex;
std::optional<Offer> g_offer;
std::optional<OfferValues> g_offerValues;
std::shared_ptr<adsystem::impl::IOffers> g_callback;

std::shared_ptr<adsystem::impl::IOffers> Callback()
{
  std::lock_guard lock(g_offersMutex);
  // The copy keeps the object alive while Deliver calls it without the lock, even if Shutdown runs
  // meanwhile.
  return g_callback;
}

void Deliver()
{
  const auto callback = Callback();
  if (!callback)
    return;
  if (const auto offer = TakeOffer())
    callback->OfferReceived(offer->id, offer->reserved, offer->minutes, ToPlatformText(offer->json).c_str());
  if (const auto values = TakeOfferValues())
    callback->OfferValues(values->first, values->second);
}

std::optional<Offer> ParseOffer(const std::string& text)
{
  Offer offer;
  int jsonStart = -1;
  // %n is not counted in sscanf's result, hence the test for 2. From "7 30 {}" come id 7, minutes
  // 30 and jsonStart 5, the offset of the brace.
  if (text.empty() || std::sscanf(text.c_str(), "%d %d %n", &offer.id, &offer.minutes, &jsonStart) < 2 ||
      jsonStart < 0) {
    if (!text.empty())
      System::LogTagged("Companion", "offer answer \"%s\" is not \"<id> <minutes> <json>\"", text.c_str());
    return std::nullopt;
  }
  offer.json = text.substr(size_t(jsonStart));
  return offer;
}

std::optional<OfferValues> ParseOfferValues(const std::string& text)
{
  OfferValues values;
  if (std::sscanf(text.c_str(), "%d %d", &values.first, &values.second) == 2)
    return values;
  if (!text.empty())
    System::LogTagged("Companion", "offer-values answer \"%s\" is not \"<first> <second>\"", text.c_str());
  return std::nullopt;
}

} // namespace

void Activate()
{
  auto offer = ParseOffer(ReadAnswer("offer"));
  auto values = ParseOfferValues(ReadAnswer("offer-values"));
  std::lock_guard lock(g_offersMutex);
  g_offer = std::move(offer);
  g_offerValues = values;
}

void Create(std::shared_ptr<adsystem::impl::IOffers> callback)
{
  {
    std::lock_guard lock(g_offersMutex);
    g_callback = std::move(callback);
  }
  PostHandler(Deliver);
}

void Shutdown()
{
  // Declared before the lock, so it is destroyed after it: the callback's destructor, if this was
  // the last reference, runs with the mutex free.
  std::shared_ptr<adsystem::impl::IOffers> released;
  std::lock_guard lock(g_offersMutex);
  g_offer.reset();
  g_offerValues.reset();
  released.swap(g_callback);
}

std::optional<Offer> TakeOffer()
{
  std::lock_guard lock(g_offersMutex);
  return std::exchange(g_offer, std::nullopt);
}

std::optional<OfferValues> TakeOfferValues()
{
  std::lock_guard lock(g_offersMutex);
  return std::exchange(g_offerValues, std::nullopt);
}

} // namespace Platform::Companion::Offers
