#pragma once

namespace Ovenfly::RVSWrapper {

struct SOffer;

// A listener of the backend wrapper's offers; every operation is optional.
// Listeners are never owned or deleted by the wrapper.
class RVSDelegate {
public:
  virtual void OnOfferAdded(SOffer* /*offer*/) {}
  // The offer stays valid until OnOffersChanged has returned.
  virtual void OnOfferRemoved(SOffer* /*offer*/) {}
  virtual void OnOffersChanged() {}
  virtual void OnOfferUpdated(SOffer* /*offer*/) {}

protected:
  ~RVSDelegate() = default;
};

} // namespace Ovenfly::RVSWrapper
