#pragma once
#include "RVS/Context/Offer.h"
#include "RVS/Modules/StoredContentModule.h"

namespace RVS::Modules {

// The answers' "offers", by "oid", kept with their content id "ocid".
class Offer : public StoredContentModule<Context::Offer> {
public:
  Offer();
};

} // namespace RVS::Modules
