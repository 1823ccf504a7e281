#pragma once
// The game's backend wrapper started without servers, its server clock set
// to a known moment, with offers handed to it as the backend's offer module
// would.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Platform/System/DataFolder.h"
#include "RVS/Context/Offer.h"
#include "RVS/Manager.h"
#include "RVS/Utils/Utils.h"
#include "RVS/Utils/UtilsHelper.h"
#include "Src/Managers/RVSWrapper/ovOfferStates.h"
#include "Src/Managers/RVSWrapper/ovRVSManager.h"
#include "Tests/Common/FatalCatcher.h"

// A descriptor every reader accepts, with the id and whatever more it is given.
inline nlohmann::json RvsUsableDescriptor(const std::string& id, nlohmann::json more = nlohmann::json::object())
{
  more["ID"] = id;
  more["LayoutPath"] = "Layout" + id;
  more["DescriptorsFile"] = "Descriptors" + id;
  return more;
}

// A running backend offer record of that code.
inline std::unique_ptr<RVS::Context::Offer> RvsOfferRecord(RVS::Manager* manager, int32_t code,
                                                           const nlohmann::json& descriptor, uint64_t end = 0)
{
  const nlohmann::json element = {
      {"oid", std::to_string(code)}, {"code", code}, {"start", 0}, {"end", end}, {"data", descriptor.dump()}};
  return std::make_unique<RVS::Context::Offer>(manager, element);
}

// The wrapper the game data and the screens reach, in a data folder of its
// own; it stops being the game's before it goes.
class RvsOfflineBackend {
public:
  static constexpr uint64_t kStartMs = 1700000000000;

  explicit RvsOfflineBackend(const std::string& name)
  {
    Platform::System::SetDataFolder(MakeTestDir("rvs_backend_" + name) + "/");
    wrapper = std::make_unique<Ovenfly::RVSWrapper::RVSManager>();
    wrapper->Start();
    wrapper->GetManager()->GetUtils()->GetHelper().SetServerStamp(clockMs);
    Ovenfly::RVSWrapper::SetGameBackend(wrapper.get());
  }
  ~RvsOfflineBackend()
  {
    Ovenfly::RVSWrapper::SetGameBackend(nullptr);
    wrapper.reset();
    Platform::System::SetDataFolder("");
  }
  RvsOfflineBackend(const RvsOfflineBackend&) = delete;
  RvsOfflineBackend& operator=(const RvsOfflineBackend&) = delete;

  void Add(int32_t code, const nlohmann::json& descriptor, uint64_t end = 0)
  {
    wrapper->OnServerOfferAdded(RvsOfferRecord(wrapper->GetManager(), code, descriptor, end).get(), false);
  }
  void Remove(int32_t code, const std::string& id)
  {
    wrapper->OnServerOfferRemoved(RvsOfferRecord(wrapper->GetManager(), code, RvsUsableDescriptor(id)).get(), false);
  }

  uint64_t clockMs = kStartMs;
  std::unique_ptr<Ovenfly::RVSWrapper::RVSManager> wrapper;
};
