/*
 * Holds one request on each XML resource noted while a hold lives and gives them back when it
 * ends. Note reaches the living hold through g_pCurrent, so readers need no reference to it.
 */
#include "Src/Game/ovXmlFileHold.h"

#include "Framework/Core/Assets/ulResourceBase.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovResources.h"

#include <algorithm>

namespace Ovenfly {
namespace {

CXmlFileHold* g_pCurrent = nullptr;

} // namespace

CXmlFileHold::CXmlFileHold()
{
  // The first hold stays current; one made while it lives collects no names and so releases
  // nothing.
  if (!g_pCurrent)
    g_pCurrent = this;
}

CXmlFileHold::~CXmlFileHold()
{
  if (g_pCurrent == this)
    g_pCurrent = nullptr;
  // By name: the resource manager may have replaced or dropped a file since.
  for (const std::string& name : m_names)
    if (Ulmara::CResourceBase* file = FindResource(name.c_str()); file && file->m_iRequestCount > 0)
      ReleaseResource(file);
}

void CXmlFileHold::Note(const char* name)
{
  if (!g_pCurrent || !name)
    return;
  std::vector<std::string>& names = g_pCurrent->m_names;
  // One request per name, matching the single release in the destructor.
  if (std::find(names.begin(), names.end(), name) != names.end())
    return;
  // A name that is not found is not recorded, so a later Note can still pick it up.
  if (Ulmara::CResourceBase* file = FindResource(name)) {
    names.emplace_back(name);
    RequestResource(file);
  }
}

} // namespace Ovenfly
