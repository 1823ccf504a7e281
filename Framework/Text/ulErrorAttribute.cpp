/*
 * Puts a red error message in front of a span by rebuilding its marker list and then inserting the
 * prefix into its text.
 */
#include "Framework/Text/ulErrorAttribute.h"

#include "ZarN/TextView/AttributedText.h"
#include "ZarN/TextView/ColorAttributes.h"

namespace Ulmara {

ErrorAttribute::ErrorAttribute(std::string message) : m_message(std::move(message))
{
  Zarn::RegisterClass<ErrorAttribute, Zarn::Text::TransformAttribute>(this);
}

Zarn::Text::AttributeRef ErrorAttribute::Create(const char* message)
{
  return Zarn::Text::AttributeRef(new ErrorAttribute(message));
}

bool ErrorAttribute::ApplyTransform(Zarn::Text::AttributedText& text, void* /*context*/) const
{
  using namespace Zarn::Text;
  // Message "bad" gives "ERROR: bad", so length is 10.
  const std::string prefix = "ERROR: " + m_message;
  const int32_t length = int32_t(prefix.size());
  std::vector<AttributeMarker> markers;
  markers.reserve(text.markers.size() + 2);
  markers.push_back(AttributeMarker{AttributeRef(new ColorAttribute(Rgba(255, 0, 0, 255))), 0});
  // The empty attribute ends the red where the span's own text starts.
  markers.push_back(AttributeMarker{AttributeRef(), length});
  // Existing markers move along with their text: position 4 becomes 14.
  for (AttributeMarker& marker : text.markers)
    markers.push_back(AttributeMarker{std::move(marker.attribute), marker.position + length});
  text.markers = std::move(markers);
  text.text.insert(0, prefix);
  return true;
}

} // namespace Ulmara
