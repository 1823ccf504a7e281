#pragma once
#include <memory>
#include <optional>
#include <string>

namespace adsystem::impl {
class IOffers;
}

// Stand-in for the companion component's offers: activation takes up the
// "offer" answer ("<id> <minutes> <json>") and the "offer-values" answer
// ("<first> <second>"); each is given once.
namespace Platform::Companion::Offers {

struct Offer {
  int id = 0;
  int reserved = 0;
  int minutes = 0;
  std::string json;
};
struct OfferValues {
  int first = 0;
  int second = 0;
};

void Activate();
// Keeps the program's callback object and hands it what activation took up,
// on the game thread (RunHandlers): the offer, then the values.
void Create(std::shared_ptr<adsystem::impl::IOffers> callback);
// Drops what was not taken and releases the callback object.
void Shutdown();
std::optional<Offer> TakeOffer();
std::optional<OfferValues> TakeOfferValues();

} // namespace Platform::Companion::Offers
