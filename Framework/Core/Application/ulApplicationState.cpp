/*
 * Keeps what a state needs loaded: module ids and resource groups, the groups found by linear
 * search on an upper-cased name. It also passes the switch parameter to the optional
 * configuration, which is deleted with the state.
 */
#include "Framework/Core/Application/ulApplicationState.h"

#include <algorithm>
#include <cctype>

namespace Ulmara {
namespace {

std::string Upper(const char* text)
{
  std::string s = text ? text : "";
  // toupper is undefined for negative values, which a plain char can hold for non-ASCII bytes;
  // hence the cast.
  for (char& c : s)
    c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

} // namespace

IApplicationState::~IApplicationState()
{
  delete m_pStateConfig;
}

void IApplicationState::SetParameter(int value)
{
  if (m_pStateConfig)
    m_pStateConfig->SetParameter(value);
}

bool IApplicationState::NeedsModule(int moduleId) const
{
  return std::find(m_modules.begin(), m_modules.end(), moduleId) != m_modules.end();
}

void IApplicationState::SetGroup(const char* name, int mode)
{
  const std::string key = Upper(name);
  for (SGroup& group : m_groups) {
    if (group.name == key) {
      // A known name only changes its mode and keeps its place, so no duplicate is added.
      group.mode = mode;
      return;
    }
  }
  m_groups.push_back({key, mode});
}

int IApplicationState::GetGroupMode(const char* name) const
{
  const std::string key = Upper(name);
  for (const SGroup& group : m_groups)
    if (group.name == key)
      return group.mode;
  return 0;
}

} // namespace Ulmara
