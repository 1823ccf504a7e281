#pragma once
#include <optional>
#include <string>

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
// Drops what was not taken.
void Shutdown();
std::optional<Offer> TakeOffer();
std::optional<OfferValues> TakeOfferValues();

} // namespace Platform::Companion::Offers
