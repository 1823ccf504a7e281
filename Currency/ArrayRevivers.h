#pragma once
#include "Currency/ObjectRevivers.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Revivers of the arrays inside an answer.
namespace currency {

class StringArrayReviver : public BaseArrayProperty {
public:
  binary::Property* Aim(std::vector<std::string>* target)
  {
    m_target = target;
    return this;
  }
  // The declared count is not trusted: elements are kept as they arrive.
  void Begin(size_t) override { m_target->clear(); }
  binary::Property* Element(size_t index) override;
  void End() override { m_target = nullptr; }

private:
  std::vector<std::string>* m_target = nullptr;
  StringReviver m_element;
};

void PutInto(std::set<std::string>& target, std::string&& flag);
// An earlier entry of the same name stays.
void PutInto(std::map<std::string, std::string>& target, SSaveRecord&& save);
void PutInto(std::map<std::string, std::string>& target, SBundleRecord&& bundle);

// Each element is revived into an item of its own, which goes into the
// target when the next element starts or the array ends.
template <typename Item, typename ItemReviver, typename Target>
class CollectingReviver : public BaseArrayProperty {
public:
  binary::Property* Aim(Target* target)
  {
    m_target = target;
    return this;
  }
  void Begin(size_t) override {}
  binary::Property* Element(size_t) override
  {
    Put();
    m_pending = true;
    return m_itemReviver.Aim(&m_item);
  }
  void End() override
  {
    Put();
    m_target = nullptr;
  }

private:
  void Put()
  {
    if (m_pending)
      PutInto(*m_target, std::move(m_item));
    m_item = Item();
    m_pending = false;
  }

  Target* m_target = nullptr;
  Item m_item;
  ItemReviver m_itemReviver;
  bool m_pending = false;
};

using FlagsReviver = CollectingReviver<std::string, StringReviver, std::set<std::string>>;
using SavesReviver = CollectingReviver<SSaveRecord, SaveReviver, std::map<std::string, std::string>>;
using BundlesReviver = CollectingReviver<SBundleRecord, BundleReviver, std::map<std::string, std::string>>;

} // namespace currency
