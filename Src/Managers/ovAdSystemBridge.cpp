/*
 * Passes the companion's calls on to the attached listener through Forward, under the target's
 * lock, turning platform text into UTF-8 on the way; a detached object drops the call.
 */
#include "Src/Managers/ovAdSystemBridge.h"

#include "Platform/Companion/PlatformText.h"

namespace adsystem {

std::string WideToUtf8(const char16_t* text) { return Platform::Companion::FromPlatformText(text); }

void CommunicatorNative::Notify1() { Forward([](adsystem::ICommunicator& listener) { listener.Notify1(); }); }
void CommunicatorNative::Notify2() { Forward([](adsystem::ICommunicator& listener) { listener.Notify2(); }); }
void CommunicatorNative::Notify3() { Forward([](adsystem::ICommunicator& listener) { listener.Notify3(); }); }

void OffersNative::OfferReceived(int id, int reserved, int minutes, const char16_t* json)
{
  // The text is converted inside the callback, so nothing is converted once detached, and the
  // UTF-8 copy dies when the listener returns.
  Forward([&](adsystem::IOffers& listener) { listener.OfferReceived(id, reserved, minutes, WideToUtf8(json).c_str()); });
}

void OffersNative::OfferValues(int first, int second)
{
  Forward([&](adsystem::IOffers& listener) { listener.OfferValues(first, second); });
}

void OffersNative::OffersReset() { Forward([](adsystem::IOffers& listener) { listener.OffersReset(); }); }

bool PointsNative::PointsReceived(const char16_t* name, int amount, int currency)
{
  // Keeps its false when Forward finds no listener, so the companion learns the points were not
  // taken.
  bool taken = false;
  Forward([&](adsystem::IPoints& listener) { taken = listener.PointsReceived(WideToUtf8(name).c_str(), amount, currency); });
  return taken;
}

} // namespace adsystem
