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
  binary::Property* Aim(std::vector<std::string>* target, size_t maxCount, size_t elementLimit)
  {
    m_target = target;
    m_maxCount = maxCount;
    m_elementLimit = elementLimit;
    return this;
  }
  // Nothing is sized by the declared count: elements are kept as they arrive.
  bool Begin(size_t count) override
  {
    m_target->clear();
    return count <= m_maxCount;
  }
  binary::Property* Element(size_t index) override;
  void End() override { m_target = nullptr; }

private:
  std::vector<std::string>* m_target = nullptr;
  size_t m_maxCount = 0;
  size_t m_elementLimit = 0;
  StringReviver m_element;
};

// One flag's text.
class FlagReviver : public StringReviver {
public:
  binary::Property* Aim(std::string* target) { return StringReviver::Aim(target, bounds::kFlag); }
};

void PutInto(std::set<std::string>& target, std::string&& flag);
// An earlier entry of the same name stays.
void PutInto(std::map<std::string, std::string>& target, SSaveRecord&& save);
void PutInto(std::map<std::string, std::string>& target, SBundleRecord&& bundle);

// Each element is revived into an item of its own, which goes into the
// target when the next element starts or the array ends. A repeated field
// adds to the same target, so its count is bounded together.
template <typename Item, typename ItemReviver, typename Target, size_t MaxCount>
class CollectingReviver : public BaseArrayProperty {
public:
  binary::Property* Aim(Target* target)
  {
    m_target = target;
    return this;
  }
  bool Begin(size_t count) override { return count <= MaxCount && m_target->size() <= MaxCount - count; }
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

using FlagsReviver = CollectingReviver<std::string, FlagReviver, std::set<std::string>, bounds::kFlags>;
using SavesReviver = CollectingReviver<SSaveRecord, SaveReviver, std::map<std::string, std::string>, bounds::kSaves>;
using BundlesReviver =
    CollectingReviver<SBundleRecord, BundleReviver, std::map<std::string, std::string>, bounds::kBundles>;

} // namespace currency
