/*
 * Finds registered resources by name and reads XML files at once on the calling thread, either as
 * a document that must exist or through a callback that holds the file only while it runs.
 */
#include "Src/Game/ovResources.h"

#include "Framework/Core/Assets/ulResourceManager.h"
#include "Framework/Core/Assets/ulResourceXmlFile.h"
#include "Platform/System/Log.h"
#include "Src/Game/ovResourceCounts.h"
#include "Src/Game/ovXmlFileHold.h"
#include "ZarN/ZFatal.h"
#include "ZarN/ZVFS/ZVFS.h"

#include <tinyxml2.h>

namespace Ovenfly {

Ulmara::CResourceBase* FindResource(const char* name)
{
  Ulmara::CResourceManager* manager = Ulmara::CResourceManager::GetInstance();
  return manager && name ? manager->FindResource(name) : nullptr;
}

tinyxml2::XMLDocument* RequireXmlDocument(const char* name)
{
  // The cast turns both an unknown name and a resource of another type into null, so either one is
  // fatal.
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name));
  if (!file)
    ZARN_FATAL("Required resource \"%s\" is not registered", name);
  CXmlFileHold::Note(name);
  if (!file->IsLoaded()) {
    file->BeginLoad();
    file->EndLoad();
  }
  tinyxml2::XMLDocument* document = file->GetDocument();
  // A document without a root element is fatal too, so callers can use the root without testing
  // it.
  if (!document || document->Error() || !document->FirstChildElement())
    ZARN_FATAL("Required resource \"%s\" could not be read", name);
  return document;
}

void WithXmlFile(const char* name, const std::function<void(const tinyxml2::XMLElement*)>& visit)
{
  auto* file = dynamic_cast<Ulmara::CResourceXmlFile*>(FindResource(name));
  if (!file) {
    Platform::System::LogTagged("GameData", "%s is not registered", name);
    return;
  }
  CXmlFileHold::Note(name);
  // The request holds the file until visit returns; elements must not be kept beyond that, since
  // the release below lets a later pass unload them.
  RequestResource(file);
  if (!file->IsLoaded()) {
    file->BeginLoad();
    file->EndLoad();
  }
  tinyxml2::XMLDocument* document = file->GetDocument();
  visit(document ? document->FirstChildElement() : nullptr);
  ReleaseResource(file);
}

bool FileExists(const char* name)
{
  if (!name)
    return false;
  Zarn::VirtualFileSystem::CFile* file = Zarn::VirtualFileSystem::Open(name);
  if (!file)
    return false;
  Zarn::VirtualFileSystem::Close(file);
  return true;
}

} // namespace Ovenfly
