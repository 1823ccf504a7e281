#pragma once

// The component's callback interfaces: the program implements them and hands
// them over at creation; the component keeps a counted reference and calls
// them. Texts are platform text (UTF-16); a null one stands for none.
namespace adsystem::impl {

class ICommunicator {
public:
  virtual ~ICommunicator() = default;
  virtual void Notify1() = 0;
  virtual void Notify2() = 0;
  virtual void Notify3() = 0;
};

class IOffers {
public:
  virtual ~IOffers() = default;
  virtual void OfferReceived(int id, int reserved, int minutes, const char16_t* json) = 0;
  virtual void OfferValues(int first, int second) = 0;
  virtual void OffersReset() = 0;
};

class IPoints {
public:
  virtual ~IPoints() = default;
  // False when the award was not taken up.
  virtual bool PointsReceived(const char16_t* name, int amount, int currency) = 0;
};

} // namespace adsystem::impl
