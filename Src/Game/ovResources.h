#pragma once
#include <functional>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

namespace Ulmara {
class CResourceBase;
}

namespace Ovenfly {

// The resource registered under the name, letter case ignored; null when the
// name is not registered or there is no resource manager.
Ulmara::CResourceBase* FindResource(const char* name);

// The XML document of a file the game cannot run without ("XmlFile:..."),
// loaded at once when it is not yet; a missing or unreadable file stops the
// program with its name.
tinyxml2::XMLDocument* RequireXmlDocument(const char* name);

// The root element of the XML file (null when it cannot be read), loaded at
// once and held while visit reads it; visit is not called for a name that is
// not registered, which is logged.
void WithXmlFile(const char* name, const std::function<void(const tinyxml2::XMLElement*)>& visit);

// Whether the path opens as a file of the virtual file system.
bool FileExists(const char* name);

} // namespace Ovenfly
