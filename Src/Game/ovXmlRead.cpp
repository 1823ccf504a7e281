/*
 * Reads typed attributes through one sscanf helper, so a null element, an absent attribute and
 * unreadable text all end as 0 for numbers. Float also turns non-finite values into 0, while Text
 * returns a marker string instead.
 */
#include "Src/Game/ovXmlRead.h"

#include <cmath>
#include <cstdio>
#include <tinyxml2.h>

#include "Platform/System/Log.h"

namespace Ovenfly::Xml {
namespace {

template <class T>
T Scan(const tinyxml2::XMLElement* element, const char* name, const char* format)
{
  // Stays zero when sscanf matches nothing; text after a number is ignored, so "12px" reads as 12
  // with "%d".
  T value{};
  if (const char* text = element ? element->Attribute(name) : nullptr)
    std::sscanf(text, format, &value);
  return value;
}

} // namespace

int Int(const tinyxml2::XMLElement* element, const char* name) { return Scan<int>(element, name, "%d"); }
unsigned Unsigned(const tinyxml2::XMLElement* element, const char* name) { return Scan<unsigned>(element, name, "%u"); }
float Float(const tinyxml2::XMLElement* element, const char* name)
{
  const float value = Scan<float>(element, name, "%f");
  // sscanf accepts "nan" and "inf" as floats. Such a value can only come from a present attribute,
  // so the element and its text are not null in the log call below.
  if (std::isfinite(value))
    return value;
  // NaN and infinities pass every comparison the game makes wrongly.
  Platform::System::Log("%s=\"%s\" in <%s> is not a finite number; read as 0", name, element->Attribute(name),
                        element->Name());
  return 0.0f;
}

std::string Text(const tinyxml2::XMLElement* element, const char* name)
{
  const char* text = element ? element->Attribute(name) : nullptr;
  return text ? text : "(null)";
}

} // namespace Ovenfly::Xml
