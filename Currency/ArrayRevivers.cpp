/*
 * Gives out the slot each arriving text element is read into, and moves finished flags, saves and
 * bundles into their set or map.
 */
#include "Currency/ArrayRevivers.h"

namespace currency {

binary::Property* StringArrayReviver::Element(size_t index)
{
  if (index == m_target->size())
    m_target->emplace_back();
  // An index past the end adds nothing and gets no target.
  return index < m_target->size() ? m_element.Aim(&(*m_target)[index], m_elementLimit) : nullptr;
}

void PutInto(std::set<std::string>& target, std::string&& flag)
{
  target.insert(std::move(flag));
}

void PutInto(std::map<std::string, std::string>& target, SSaveRecord&& save)
{
  target.emplace(std::move(save.name), std::move(save.data));
}

void PutInto(std::map<std::string, std::string>& target, SBundleRecord&& bundle)
{
  target.emplace(std::move(bundle.key), std::move(bundle.value));
}

} // namespace currency
