#include "Src/Game/ovResources.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "ZarN/ZFatal.h"

#include <tinyxml2.h>

namespace Ovenfly {

Ulmara::CResourceBase* FindResource(const char* name)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  return manager && name ? manager->FindResource(name) : nullptr;
}

tinyxml2::XMLDocument* RequireXmlDocument(const char* name)
{
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name));
  if (!file)
    ZARN_FATAL("Required resource \"%s\" is not registered", name);
  if (!file->IsLoaded()) {
    file->BeginLoad();
    file->EndLoad();
  }
  tinyxml2::XMLDocument* document = file->GetDocument();
  if (!document || document->Error() || !document->FirstChildElement())
    ZARN_FATAL("Required resource \"%s\" could not be read", name);
  return document;
}

} // namespace Ovenfly
