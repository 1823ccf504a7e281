#pragma once
#include <string>

namespace tinyxml2 {
class XMLElement;
}

// Attribute readers of the game's XML files: numbers are read from the
// attribute text as C formats do, and an absent attribute reads 0.
namespace Ovenfly::Xml {

int Int(const tinyxml2::XMLElement* element, const char* name);
unsigned Unsigned(const tinyxml2::XMLElement* element, const char* name);
float Float(const tinyxml2::XMLElement* element, const char* name);
// "(null)" for an absent attribute, as a copied null text reads.
std::string Text(const tinyxml2::XMLElement* element, const char* name);

} // namespace Ovenfly::Xml
