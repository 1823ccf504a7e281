#include "Src/Game/ovWebPages.h"

#include "Platform/System/Log.h"
#include "Src/Game/ovResources.h"
#include "ZarN/ZOsServices.h"

#include <tinyxml2.h>

namespace Ovenfly {

bool OpenWebPage(const std::string& address, const char* tag)
{
  // A settings file could name any scheme; the launcher gets web pages only.
  if (address.rfind("https://", 0) != 0) {
    Platform::System::LogTagged(tag, "No web address of the page is set; none opened");
    return false;
  }
  Zarn::OpenUrl(address.c_str());
  return true;
}

std::string ConfiguredPageAddress(const char* attribute)
{
  std::string address;
  WithXmlFile("XmlFile:Configs.GameConfig", [&](const tinyxml2::XMLElement* root) {
    const char* value = root ? root->Attribute(attribute) : nullptr;
    address = value ? value : "";
  });
  return address;
}

} // namespace Ovenfly
