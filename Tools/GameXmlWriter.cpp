#include "Tools/GameXmlWriter.h"

#include <tinyxml2.h>

namespace Tools {
namespace {

tinyxml2::XMLElement* Add(tinyxml2::XMLNode* parent, const char* name, const XmlAttributes& attributes = {})
{
  tinyxml2::XMLElement* element = parent->GetDocument()->NewElement(name);
  for (const auto& [key, value] : attributes)
    element->SetAttribute(key.c_str(), value.c_str());
  parent->InsertEndChild(element);
  return element;
}

void AddRows(tinyxml2::XMLNode* parent, const char* container, const char* row, const std::vector<XmlAttributes>& rows)
{
  tinyxml2::XMLElement* element = Add(parent, container);
  for (const XmlAttributes& attributes : rows)
    Add(element, row, attributes);
}

std::string Print(const tinyxml2::XMLDocument& document)
{
  tinyxml2::XMLPrinter printer;
  document.Print(&printer);
  return printer.CStr();
}

} // namespace

std::string WriteGameConfigXml(const GameConfigXml& config)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  tinyxml2::XMLElement* root = Add(&document, "GameConfig");
  AddRows(root, "XPLevels", "Level", config.xpLevels);
  AddRows(root, "LocationRequirements", "Location", config.locations);
  AddRows(root, "CupcakesRefillCount", "Upgrade", config.refillUpgrades);
  tinyxml2::XMLElement* requests = Add(root, "CupcakesRequests");
  tinyxml2::XMLElement* times = Add(requests, "RequestTimes");
  for (int time : config.requestTimes)
    Add(times, "Customer", {{"RequestTime", std::to_string(time)}});
  Add(requests, "RequestDelay", {{"Delay", std::to_string(config.requestDelay)}});
  return Print(document);
}

std::string WriteHintsXml(const HintsXml& hints)
{
  tinyxml2::XMLDocument document;
  document.InsertEndChild(document.NewDeclaration());
  AddRows(&document, "Hints", "Hint", hints.hints);
  return Print(document);
}

} // namespace Tools
