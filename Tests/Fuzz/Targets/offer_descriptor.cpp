#include "Platform/System/DataFolder.h"
#include "RVS/Context/Blob.h"
#include "RVS/Context/Settings.h"
#include "RVS/Manager.h"
#include "RVS/Utils/BaseConsole.h"
#include "Src/Managers/RVSWrapper/ovOffer.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Tests/Fuzz/Support/FuzzInput.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

// Backend offer descriptors and stored offer states: the bytes are read as a
// descriptor, fresh and over the previous one, and as the content of the
// "Offers" blob, then every state reader and one writer run on the offer
// they describe. The wrapper runs without servers, so nothing is sent.
namespace {

struct OfferWrapper {
  OfferWrapper()
  {
    Platform::System::SetDataFolder(Fuzz::FolderOnDisk());
    wrapper.Start();
    // Warnings of every input would fill the output.
    wrapper.GetManager()->GetConsole()->SetOutput([](int, const char*) { return true; });
  }

  Ovenfly::RVSWrapper::RVSManager wrapper;
  Ovenfly::RVSWrapper::SOffer previous{&wrapper};
};

void ReadStates(Ovenfly::RVSWrapper::COfferStates& states, const Ovenfly::RVSWrapper::SOffer& offer)
{
  states.GetTrigger(offer);
  states.GetEventHappened(offer.descriptor.Conditions.AfterOfferExpired.ExpiredOfferID);
  states.GetOfferEndTimestamp(offer);
  states.GetOfferStartTimestamp(offer);
  states.GetPriorityBoostUsed(offer);
  states.GetShown(offer);
  states.GetLogedInDuringWaitInterval(offer);
  states.GetMissedInitialInterval(offer);
  states.GetDayOfYearWasShown(offer);
  states.GetInAppPurchased();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static OfferWrapper client;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Ovenfly::RVSWrapper::SOffer offer(&client.wrapper);
  offer.descriptor.ParseText(text);
  client.previous.descriptor.ParseText(text);
  offer.IsWithinTime();
  offer.GetEndTime();

  Ovenfly::RVSWrapper::COfferStates& states = *client.wrapper.GetOfferStates();
  RVS::Context::Blob& blob = *client.wrapper.GetManager()->GetSettings()->FindBlob("Offers");
  if (blob.Update(data, int32_t(size)))
    blob.Uncompress(nlohmann::json(blob.GetStoredText()), false);
  ReadStates(states, offer);
  Ovenfly::RVSWrapper::SOffer named(&client.wrapper);
  named.descriptor.ID = "GenericData";
  ReadStates(states, named);
  offer.CheckWaitInterval(&states);
  states.SetShown(offer, true);
  return 0;
}
