/*
 * Keeps a record list and its content id in step between the server's answers, the storage and the
 * next requests. At the start the stored pair is read: the id is taken at once, the records
 * through a posted task. An answer then replaces the id and, when it carries records, the stored
 * records too.
 */
#pragma once
#include "Platform/System/BoundedJson.h"
#include "RVS/Modules/FactoryDataModule.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Utils.h"

#include <nlohmann/json.hpp>

#include <string>

namespace RVS::Modules {

// A record module whose answers name their content with an id: the records
// and the id are kept in storage, restored at the first start, and the id
// goes back with every request so the server sends the records only when
// they changed.
template <typename T>
class StoredContentModule : public FactoryDataModule<T> {
public:
  using Base = FactoryDataModule<T>;

  StoredContentModule(std::string name, std::string dataKey, std::string idKey, std::string contentKey,
                      std::string storedContentKey, std::string storedDataKey)
    : Base(std::move(name), std::move(dataKey), std::move(idKey)),
      contentKey(std::move(contentKey)),
      storedContentKey(std::move(storedContentKey)),
      storedDataKey(std::move(storedDataKey))
  {
  }

  void OnStart() override
  {
    Utils::Utils* utils = this->GetUtils();
    if (!utils)
      return;
    const std::string storedId = utils->GetValue(storedContentKey);
    const std::string storedData = utils->GetValue(storedDataKey);
    // The two are useful only as a pair: an id without its records would claim content that is not
    // held.
    if (storedId.empty() || storedData.empty())
      return;
    // The task runs at a later update, so it holds its own copy of the text.
    this->Post([this, storedData](Object*) {
      nlohmann::json stored;
      std::string why;
      if (!Platform::System::ParseBoundedJson(storedData, stored, {}, &why))
        Utils::LogThrough(*this, Utils::kWarning, "Stored %s is damaged (%s); dropped", storedDataKey.c_str(),
                          why.c_str());
      this->Restore(stored);
    });
    contentId = storedId;
  }

  void OnResponse(Utils::ResponseData& answer) override
  {
    Base::OnResponse(answer);
    const nlohmann::json& data = answer.data;
    const bool object = data.is_object();
    // A missing or non-string id becomes the empty string; the next request then goes without one,
    // and the next start restores nothing.
    contentId = object && data.contains(contentKey) && data[contentKey].is_string()
                  ? data[contentKey].template get<std::string>()
                  : std::string();
    Utils::Utils* utils = this->GetUtils();
    if (!utils)
      return;
    // Records are written before their id, so a stop between the two writes cannot leave a new id
    // with old records.
    if (object && data.contains(this->dataKey))
      utils->SetValue(storedDataKey, data[this->dataKey].dump());
    utils->SetValue(storedContentKey, contentId);
  }

  void FillRequest(nlohmann::json& request) override
  {
    if (!contentId.empty())
      request[contentKey] = contentId;
  }

  // An id without records means they are unchanged and stay; an answer with neither key clears
  // them.
  bool ShouldClearWhenAbsent(const Utils::ResponseData& answer) override
  {
    const nlohmann::json& data = answer.data;
    return !data.is_object() || (!data.contains(contentKey) && !data.contains(this->dataKey));
  }

  std::string contentId;
  const std::string contentKey;
  const std::string storedContentKey;
  const std::string storedDataKey;
};

} // namespace RVS::Modules
