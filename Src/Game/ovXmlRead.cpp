#include "Src/Game/ovXmlRead.h"

#include <cstdio>
#include <tinyxml2.h>

namespace Ovenfly::Xml {
namespace {

template <class T>
T Scan(const tinyxml2::XMLElement* element, const char* name, const char* format)
{
  T value{};
  if (const char* text = element ? element->Attribute(name) : nullptr)
    std::sscanf(text, format, &value);
  return value;
}

} // namespace

int Int(const tinyxml2::XMLElement* element, const char* name) { return Scan<int>(element, name, "%d"); }
unsigned Unsigned(const tinyxml2::XMLElement* element, const char* name) { return Scan<unsigned>(element, name, "%u"); }
float Float(const tinyxml2::XMLElement* element, const char* name) { return Scan<float>(element, name, "%f"); }

std::string Text(const tinyxml2::XMLElement* element, const char* name)
{
  const char* text = element ? element->Attribute(name) : nullptr;
  return text ? text : "(null)";
}

} // namespace Ovenfly::Xml
