/*
 * Implements attributes whose effects a test can read back. Constructors register the class for
 * the interface it answers to and set a label; transforms edit the text and keep its markers,
 * which are byte offsets, in step; Marked prints both as one string. The log and Error::failing
 * are globals that nothing here resets, so tests have to.
 */
#include "Tests/Zarn/TextView/TextTestAttributes.h"

#include "ZarN/TextView/ReplacementCache.h"

namespace TextTest {

using namespace Zarn::Text;

std::vector<std::string> g_transformLog;
bool Error::failing = false;

Style::Style(std::string text)
{
  Zarn::RegisterClass<Style, StyleSettingsAttribute>(this);
  label = std::move(text);
}

Upper::Upper()
{
  Zarn::RegisterClass<Upper, TransformAttribute>(this);
  label = "upper";
}

bool Upper::ApplyTransform(AttributedText& text, void*) const
{
  // Logs the text before the change. Upper and Bracket write to the log; Use and Error do not.
  g_transformLog.push_back("upper " + text.text);
  text.MapCodePoints(
      [](uint32_t c) -> uint32_t { return c >= 'a' && c <= 'z' ? c - 32 : c == 0xDF ? 0x1E9E : c; },
      [](const AttributeRef&) {});
  return true;
}

Bracket::Bracket()
{
  Zarn::RegisterClass<Bracket, TransformAttribute>(this);
  label = "bracket";
}

bool Bracket::ApplyTransform(AttributedText& text, void*) const
{
  g_transformLog.push_back("bracket " + text.text);
  text.text = "[" + text.text + "]";
  // The opening bracket moves each marker by one byte; the closing one comes after them all.
  for (AttributeMarker& marker : text.markers)
    ++marker.position;
  return true;
}

Failing::Failing()
{
  Zarn::RegisterClass<Failing, TransformAttribute>(this);
  label = "failing";
}

Use::Use(std::string name) : name(std::move(name))
{
  Zarn::RegisterClass<Use, TransformAttribute>(this);
  // The parameter hides the member and has been moved from, hence this->.
  label = "use " + this->name;
}

bool Use::ApplyTransform(AttributedText& text, void*, IReplacement& replacements) const
{
  return replacements.Lookup(name, text);
}

Error::Error(std::string message)
{
  Zarn::RegisterClass<Error, TransformAttribute>(this);
  label = "E:" + message;
}

bool Error::ApplyTransform(AttributedText& text, void*) const
{
  // Returns before the text is touched, so a failure leaves it whole.
  if (failing)
    return false;
  // Drops the "E:" of the label. The message "bad" makes a prefix of 10 bytes, which is also how
  // far the markers move.
  const std::string prefix = "ERROR: " + label.substr(2);
  text.text = prefix + text.text;
  for (AttributeMarker& marker : text.markers)
    marker.position += int32_t(prefix.size());
  return true;
}

ErrorFactory TransformErrors()
{
  ErrorFactory factory;
  factory.Install([](const char* message) { return AttributeRef(new Error(message)); });
  return factory;
}

ErrorFactory StyleErrors()
{
  ErrorFactory factory;
  factory.Install([](const char* message) { return AttributeRef(new Style(std::string("E:") + message)); });
  return factory;
}

std::string Marked(const AttributedText& text)
{
  std::string out;
  size_t copied = 0;
  // Markers must come in rising order of position, and their attributes must derive from Labelled
  // for the cast to hold. A marker without an attribute is a closing.
  for (const AttributeMarker& marker : text.markers) {
    out += text.text.substr(copied, size_t(marker.position) - copied);
    copied = size_t(marker.position);
    out += marker.attribute ? "<" + static_cast<const Labelled*>(marker.attribute.Get())->label + ">" : "</>";
  }
  return out + text.text.substr(copied);
}

} // namespace TextTest
