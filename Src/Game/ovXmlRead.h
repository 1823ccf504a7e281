#pragma once
#include <string>
#include <tinyxml2.h>

// Attribute readers of the game's XML files: numbers are read from the
// attribute text as C formats do, and an absent attribute reads 0.
namespace Ovenfly::Xml {

int Int(const tinyxml2::XMLElement* element, const char* name);
unsigned Unsigned(const tinyxml2::XMLElement* element, const char* name);
float Float(const tinyxml2::XMLElement* element, const char* name);
// "(null)" for an absent attribute, as a copied null text reads.
std::string Text(const tinyxml2::XMLElement* element, const char* name);

// Every child element of that name, in order; none under a null parent.
template <class Visit>
void ForEachChild(const tinyxml2::XMLElement* parent, const char* name, Visit visit)
{
  for (const tinyxml2::XMLElement* e = parent ? parent->FirstChildElement(name) : nullptr; e;
       e = e->NextSiblingElement(name))
    visit(e);
}

} // namespace Ovenfly::Xml
