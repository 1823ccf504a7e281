/*
 * Names the keys under which offers are read and stored, and registers their record creator.
 */
#include "RVS/Modules/Offer.h"

namespace RVS::Modules {

Offer::Offer()
  : StoredContentModule("Offer", "offers", "oid", "ocid", "RVS::OFFERS::CONTENT", "RVS::OFFERS::DATA")
{
  factory->AddCreator([this](const nlohmann::json& element) {
    return Context::BuildRecord<Context::Offer>("offer", this, element);
  });
}

} // namespace RVS::Modules
