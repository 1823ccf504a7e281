#pragma once
#include "RVS/Modules/BaseModule.h"
#include "RVS/Utils/BaseConsole.h"
#include "RVS/Utils/Factory.h"
#include "RVS/Utils/ResponseData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace RVS::Modules {

// Keeps the records of one kind that the answers carry as an array under
// the data key, each with its id under the id key.
template <typename T>
class FactoryDataModule : public BaseModule {
public:
  FactoryDataModule(std::string name, std::string dataKey, std::string idKey)
    : BaseModule(std::move(name)),
      dataKey(std::move(dataKey)),
      idKey(std::move(idKey)),
      factory(std::make_unique<Utils::Factory<T>>())
  {
  }

  void OnResponse(Utils::ResponseData& answer) override
  {
    const nlohmann::json& data = answer.data;
    if (data.is_object() && data.contains(dataKey) && !data[dataKey].is_null()) {
      const nlohmann::json& elements = data[dataKey];
      // A list of another shape says nothing of the records: they stay.
      if (!elements.is_array()) {
        Utils::LogThrough(*this, Utils::kWarning, "Modules::%s: \"%s\" that is not a list is ignored", name.c_str(),
                          dataKey.c_str());
        return;
      }
      std::set<std::string> seen;
      for (const nlohmann::json& element : elements)
        if (const auto id = IdOf(element); id && factory->Put(*id, element, false))
          seen.insert(*id);
      RemoveMissing(seen);
    } else if (ShouldClearWhenAbsent(answer)) {
      factory->Clear();
    }
  }

  // Rebuilds records from a stored array, as restored ones.
  virtual void Restore(const nlohmann::json& elements)
  {
    if (!elements.is_array())
      return;
    for (const nlohmann::json& element : elements)
      if (const auto id = IdOf(element))
        factory->Put(*id, element, true);
  }
  virtual bool ShouldClearWhenAbsent(const Utils::ResponseData&) { return true; }
  void RemoveMissing(const std::set<std::string>& ids) { factory->RemoveMissing(ids); }

  Utils::Factory<T>& GetFactory() { return *factory; }

  const std::string dataKey;
  const std::string idKey;

protected:
  // An element without a text id is skipped with a warning.
  std::optional<std::string> IdOf(const nlohmann::json& element) const
  {
    if (element.is_object() && element.contains(idKey) && element[idKey].is_string())
      return element[idKey].template get<std::string>();
    Utils::LogThrough(*this, Utils::kWarning, "Modules::%s: an element without a text \"%s\" is skipped", name.c_str(),
                      idKey.c_str());
    return std::nullopt;
  }

  std::unique_ptr<Utils::Factory<T>> factory;
};

} // namespace RVS::Modules
