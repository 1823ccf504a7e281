#pragma once
#include "Src/Currency/ovCurrencyDelegate.h"

namespace Ovenfly::RVSWrapper::StarterPack {

// The wallet listener that hands out bought starter packs; it hears the
// wallet manager from the wrapper's start until its clear.
class Delegate : public Currency::CurrencyDelegate {
public:
  virtual ~Delegate() = default;
};

} // namespace Ovenfly::RVSWrapper::StarterPack
