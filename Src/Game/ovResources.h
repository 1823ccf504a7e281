#pragma once

namespace tinyxml2 {
class XMLDocument;
}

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

} // namespace Ovenfly
